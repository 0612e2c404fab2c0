// The cells of a report line as the spreadsheet exports write them: a cell
// that reads as a number is written as a number, any other as text.
//
// A cell reads as a number when, trimmed, it is not empty, holds only
// digits, "+", "-", "." and ",", has a sign only in front, at most one
// comma with digits on both sides, and is not a date (two dots splitting
// it into parts of 2, 2 and 2 or 4 digits). A comma is the decimal
// separator and dots before it separate thousands; without a comma a
// single dot is the decimal point and several dots separate thousands.
// Pure; called by the exports (file_exports.h) and their tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::output {

// The number of the cell with "." as its decimal point and no thousands
// separators, or none when the cell is a text.
std::optional<std::string> cellNumber(std::string_view cell);

// A text for an XML element: "&", "<", ">", the double quote and the
// apostrophe as entities.
std::string xmlEscaped(std::string_view text);

}  // namespace gm::output
