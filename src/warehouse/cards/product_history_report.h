// SWHP, the printout of the product history (the print action of its
// register, suffix "HP"): a dialog "Zakres wydruku" asks for the range of
// indexes (an end left empty is open; Esc cancels), and the history is
// filtered to it - the typed ends held in session variables the filter
// names, never written into its text. On paper each note prints its
// index, date, short description and symbol and its full text wrapped at
// 75 characters, with a line of 80 "-" before the first note of each
// product and of each page; on the screen one line per note with the first
// line of its text. The filter is lifted when the output ends.
//
// Needs the console for the dialog; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// A memo's text as printed lines: its own lines, each cut into pieces of
// at most `width` characters, at the last blank of a piece where it has
// one.
std::vector<std::string> wrappedLines(std::string_view text, std::size_t width);

// The history's filter lifted after any output.
void liftProductHistoryFilter();

// SWHP and the layout hooks of the report suffix "HP".
void registerProductHistoryReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
