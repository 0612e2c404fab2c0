// The multiple choice of MYALERT and CHOOSER: a list of {text, value} items
// in a dialog window where Space marks items, and the selection text that
// records the chosen values ("1 5 7", padded to the selection's length).
// An optional "all" entry comes first; its value (the three bytes 1, 246,
// 2) stands for every item. Items with a NIL value are shown but cannot be
// chosen. CHOOSED and PURECHOOSED test a value against a selection.
//
// Needs the current console for the dialog; the tests are pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/screen/dialog_window.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

inline constexpr std::string_view kAllValue = "\x01\xF6\x02";

struct ChoiceEntry {
  std::string text;
  xbase::Value value;
};

// Entries from an array of {text, value} arrays (other elements skipped).
std::vector<ChoiceEntry> choiceItems(const xbase::Value& array);
// A value as the selection writes it: text trimmed, numbers without leading
// blanks, dates as YYYYMMDD.
std::string selectionText(const xbase::Value& value);
// Whether the value's text, with a blank each side, occurs in the trimmed
// selection with a blank each side; false for NIL.
bool purelyChosen(std::string_view selection, const xbase::Value& value);
// True for a non-NIL value when the selection holds "all" or the value.
bool chosen(std::string_view selection, const xbase::Value& value);

// The list; Enter stores the marks in `selection` and returns the 1-based
// row of the current entry (the "all" entry, when shown, is row 1); Esc
// returns 0 and leaves `selection` as it was. The selection's length is
// the room for the marks: an item that would not fit is not marked
// ("Zbyt dużo wybranych!"). For a selection kept in a field of that width.
int multipleChoice(console::Console& console, std::string_view text, const std::vector<ChoiceEntry>& entries,
                   std::string& selection, std::string_view allLabel, const DialogOptions& options);

// The same list, nothing marked at first and no bound on how many are
// marked, for callers that keep no selection text: Enter gives the
// positions of the marked entries in list order (every entry that can be
// chosen when the "all" entry is marked); Esc gives none.
std::optional<std::vector<std::size_t>> chooseEntries(console::Console& console, std::string_view text,
                                                      const std::vector<ChoiceEntry>& entries,
                                                      std::string_view allLabel, const DialogOptions& options);

// CHOOSER, CHOOSED, PURECHOOSED, MYALCHADD.
void registerChoiceFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
