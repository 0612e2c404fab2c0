// The values of the JPK_MAG file as its text: the module's PL852 texts in
// UTF-8 with the XML special characters escaped, amounts, quantities,
// dates and the proposed file name.
//
// The text conversion drops what has no place in the audit file: the
// line-drawing and block characters of PL852, the diacritic marks standing
// alone, the soft hyphen and the no-break space, and every control
// character but TAB, LF and CR (the file would not be well-formed XML
// with them). Used by the file's layout (jpk_layout.h) and the export's
// dialogs. Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/date.h"

namespace gm::jpk {

// PLXMLUTF8: the PL852 text as escaped UTF-8.
std::string xmlText(std::string_view pl852);
// The same appended to `out`.
void appendXmlText(std::string& out, std::string_view pl852);

// An amount rounded to two decimals: "1234.50", "-0.10"; never "-0.00".
std::string amountText(double amount);

// A quantity with `decimals` places (0 to 6, what the file's quantity type
// allows), rounded half away from zero.
std::string quantityText(double quantity, int decimals);

// BEZ(text, "-"): the text without its hyphens.
std::string withoutHyphens(std::string_view text);

// "yyyy-mm-dd".
std::string dateText(const xbase::Date& date);

// The proposed file name: the month's letter ("A" for January to "L" for
// December), the day in two digits, hours and minutes in two digits each
// and the first digit of the seconds, "A1509304" for 15 January, 09:30:4x.
std::string proposedFileName(const xbase::Date& day, int hour, int minute, int second);

}  // namespace gm::jpk
