/*
 * Lets the user mark several entries of a list and turns the marks into a text of values separated
 * by blanks, or into entry positions. Both entry points fill a set of marks, pass it to one shared
 * dialog loop and read it back only when that loop ends with Enter. The text form is also the
 * input: its values are looked up to set the first marks, so writing and testing must spell a
 * value the same way. Its length on entry limits how much can be marked.
 */
#include "library/screen/multiple_choice.h"

#include <algorithm>
#include <optional>

#include "library/screen/kit_support.h"
#include "library/screen/messages.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/date.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::screen {

namespace {

using console::Console;
using xbase::Value;
namespace key = console::key;

constexpr char kChosenMark = '>';
constexpr char kFixedMark = '\xFE';
constexpr char kAllMark = '\xAF';

// The "all" value comes first, where chosen() looks for it, and the single marks are kept after
// it. Values 1, 5 and 7 with the first and last marked give "1 7".
std::string storedSelection(bool all, const std::vector<ChoiceEntry>& entries, const std::vector<bool>& marks) {
  std::string out = all ? std::string(kAllValue) : std::string();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!marks[i]) continue;
    if (!out.empty()) out += ' ';
    out += selectionText(entries[i].value);
  }
  return out;
}

}  // namespace

std::vector<ChoiceEntry> choiceItems(const Value& array) {
  std::vector<ChoiceEntry> entries;
  // Anything but an array counts as an empty list. The second part of an element may be of any
  // type, and NIL there makes the entry a fixed one.
  if (!array.isArray()) return entries;
  for (const Value& element : array.array())
    if (element.isArray() && element.array().size() >= 2 && element.array()[0].isText())
      entries.push_back({element.array()[0].str(), element.array()[1]});
  return entries;
}

std::string selectionText(const Value& value) {
  if (value.isText()) return std::string(trimmed(value.str()));
  if (value.isNumber()) return std::string(trimmed(xbase::formatNumber(value.number())));
  if (value.isDate()) return xbase::toDtos(value.date());
  if (value.isLogical()) return value.logical() ? "T" : "F";
  // NIL, arrays and other types have no written form.
  return {};
}

bool purelyChosen(std::string_view selection, const Value& value) {
  if (value.isNil()) return false;
  // The blanks around both sides make whole values match: in "15 7" the value 5 is not found,
  // since " 5 " does not occur in " 15 7 ".
  const std::string haystack = " " + std::string(trimmed(selection)) + " ";
  return haystack.find(" " + selectionText(value) + " ") != std::string::npos;
}

bool chosen(std::string_view selection, const Value& value) {
  return !value.isNil() && (trimmed(selection).starts_with(kAllValue) || purelyChosen(selection, value));
}

namespace {

// The marks of a choice: the "all" entry's and each item's.
struct Marks {
  bool all = false;
  std::vector<bool> items;
};

// The list over `marks`; Enter leaves them as marked and returns the
// 1-based row of the current entry, Esc returns 0. With `room` an item is
// not marked when the selection text would grow past it.
int runChoice(Console& console, std::string_view text, const std::vector<ChoiceEntry>& entries, Marks& marks,
              std::string_view allLabel, const DialogOptions& options, std::optional<std::size_t> room) {
  const bool anyFixed = std::any_of(entries.begin(), entries.end(), [](const ChoiceEntry& e) { return e.value.isNil(); });
  // One fixed entry in the list is enough to hide the "all" row.
  const bool withAll = !allLabel.empty() && !anyFixed;
  std::vector<std::string> rows;
  if (withAll) rows.push_back(std::string(1, kAllMark) + std::string(allLabel));
  for (const ChoiceEntry& e : entries) rows.push_back(e.text);
  // An empty list ends like Esc, so the callers change nothing.
  if (rows.empty()) return 0;
  // Without its row the "all" mark could not be seen or cleared, so it is dropped, and Enter then
  // stores a selection without it.
  marks.all = withAll && marks.all;

  int width = 0;
  for (const std::string& r : rows) width = std::max(width, static_cast<int>(r.size()) + 2);
  const int count = static_cast<int>(rows.size());
  DialogOptions withHelp = options;
  if (withHelp.help.empty()) withHelp.help = "___CHOOSER";
  DialogWindow dialog(console, dialogLines(text, options.trim), count, width, withHelp);
  const console::Window win = dialog.window();
  const console::Rect area = dialog.itemArea();
  // List row i stands for entry i - first; with the "all" row shown, row 0 has no entry and must
  // be tested before entries or marks are indexed.
  const int first = withAll ? 1 : 0;
  int current = 0;
  int top = 0;
  while (true) {
    // Scrolls just far enough to keep the current row visible. With 5 rows, current 7 moves top
    // from 0 to 3; going back up to 2 then moves it to 2.
    top = std::clamp(top, std::max(current - area.height() + 1, 0), current);
    for (int r = 0; r < area.height() && top + r < count; ++r) {
      const int i = top + r;
      char mark = ' ';
      if (i < first) mark = marks.all ? kChosenMark : ' ';
      else if (entries[static_cast<std::size_t>(i - first)].value.isNil()) mark = kFixedMark;
      else if (marks.items[static_cast<std::size_t>(i - first)]) mark = kChosenMark;
      std::string line = std::string(1, mark) + " " + rows[static_cast<std::size_t>(i)];
      // Padding to the full width overwrites what a longer row left there before scrolling.
      line.resize(static_cast<std::size_t>(area.width()), ' ');
      win.write(area.top + r, area.left, line, i == current ? console.colors().enhanced : console.colors().standard);
    }
    switch (console.keyboard().waitKey()) {
      case key::Esc: return 0;
      // Enter does not mark the current row; only Space changes marks.
      case key::Enter: return current + 1;
      case key::Up: current = std::max(current - 1, 0); break;
      case key::Down: current = std::min(current + 1, count - 1); break;
      case key::Home: case key::PgUp: current = 0; break;
      case key::End: case key::PgDn: current = count - 1; break;
      case key::Space: {
        if (current < first) {
          // Only this flag changes; the items keep their own marks, so clearing "all" brings back
          // the earlier choice.
          marks.all = !marks.all;
          break;
        }
        const std::size_t i = static_cast<std::size_t>(current - first);
        if (entries[i].value.isNil()) {
          console.beep();
          break;
        }
        marks.items[i] = !marks.items[i];
        // The mark is set first so that the text can be measured with it, and taken back if it is
        // too long: with room 5, "10 20" fits, and adding 30 would need 8. Clearing a mark only
        // shortens the text and needs no test.
        if (marks.items[i] && room && storedSelection(marks.all, entries, marks.items).size() > *room) {
          marks.items[i] = false;
          warn(console, codepage::pl852("Zbyt dużo wybranych!"));
        }
        break;
      }
      default: break;
    }
  }
}

}  // namespace

int multipleChoice(Console& console, std::string_view text, const std::vector<ChoiceEntry>& entries,
                   std::string& selection, std::string_view allLabel, const DialogOptions& options) {
  Marks marks;
  // Tested with purelyChosen(), since chosen() would mark each item that has a value as soon as
  // the selection holds "all".
  for (const ChoiceEntry& e : entries) marks.items.push_back(purelyChosen(selection, e.value));
  marks.all = trimmed(selection).starts_with(kAllValue);
  // The length includes the padding, so the caller passes the selection at full field width; an
  // empty string leaves no room for any value.
  const std::size_t length = selection.size();
  const int row = runChoice(console, text, entries, marks, allLabel, options, length);
  if (row == 0) return 0;
  selection = storedSelection(marks.all, entries, marks.items);
  // Pads with blanks back to the old length, and never cuts a text that is longer.
  selection.resize(std::max(selection.size(), length), ' ');
  return row;
}

std::optional<std::vector<std::size_t>> chooseEntries(Console& console, std::string_view text,
                                                      const std::vector<ChoiceEntry>& entries,
                                                      std::string_view allLabel, const DialogOptions& options) {
  Marks marks;
  marks.items.assign(entries.size(), false);
  // Esc and an empty list give no result, while Enter with nothing marked gives an empty vector.
  if (runChoice(console, text, entries, marks, allLabel, options, std::nullopt) == 0) return std::nullopt;
  std::vector<std::size_t> chosen;
  // The positions count entries, not list rows, so the "all" row does not shift them. Fixed
  // entries are left out even when "all" is marked.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (!entries[i].value.isNil() && (marks.all || marks.items[i])) chosen.push_back(i);
  return chosen;
}

void registerChoiceFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("CHOOSED", [](xbase::Args& a) { return Value(chosen(a[0].strOr(""), a[1])); }, Reach::Program);
  // A NIL value gives NIL here, where CHOOSED gives false.
  table.add("PURECHOOSED", [](xbase::Args& a) {
    return a[1].isNil() ? Value() : Value(purelyChosen(a[0].strOr(""), a[1]));
  }, Reach::Program);
  table.add("MYALCHADD", [](xbase::Args& a) {
    // The third part is copied in depth, so later changes to the caller's array do not reach the
    // item. choiceItems() reads only the first two parts.
    return Value::makeArray({a[0], a[1], xbase::deepCopy(a[2])});
  }, Reach::Program);
  table.add("CHOOSER", [](xbase::Args& a) {
    // Works on a copy and returns it; after Esc or without a console the text comes back as it was
    // passed.
    std::string selection(a[0].strOr(""));
    Console* console = console::currentConsole();
    if (console == nullptr) return Value(selection);
    multipleChoice(*console, a[5].strOr(""), choiceItems(a[4]), selection, a[6].strOr(""), DialogOptions{});
    return Value(selection);
  }, Reach::Program);
}

}  // namespace gm::screen
