// The character-width rules of the output path: which width code goes
// before a line of a given length (PRNWIDTH) and the longest line the
// current printer can print (PRNWIDMAX), for page printers and for text
// printers whose driver offers the 10, 12, 17 and 20 CPI codes.
//
// Pure functions of the printer record and the control-code table.
#pragma once

#include <optional>

#include "library/output/control_codes.h"
#include "library/output/print_tokens.h"
#include "library/output/printer_record.h"

namespace gm::output {

// Page printers: when the line is longer than the page width w, it is cut
// to 3w and the code is "~~W" with the characters per inch that fit it into
// the printable inches; none otherwise.
std::optional<Token> pageWidthToken(const PrinterRecord& record, int lineLength);

// Text printers: the 20-CPI code when defined and the line is longer than
// int(1.7w); else the 17-CPI code when defined and longer than int(1.2w);
// else the 12-CPI code when defined and longer than w; else the 10-CPI code.
Token rawWidthToken(const ControlCodes& codes, int pageWidth, int lineLength);

// PRNWIDMAX: page printers int(3w); otherwise int(f·w), f being 2.0, 1.7,
// 1.2 or 1.0 by the widest code the table defines (the PDF emulator's
// table of tokens defines them all).
int maxLineWidth(PrinterKind kind, int pageWidth, const ControlCodes& codes);

}  // namespace gm::output
