// The browse of table records in a list window: ARVOBROWSE (choose one
// record) and MYLISTCHOOSE (mark several), over a table cursor in its
// current order, wrapped in the scope of the search arguments' prefix
// and the caller's condition block.
//
// The list starts at the start value's record (.T.: the last), else at the
// current record when it is in scope, else at the first. Characters typed
// build a search text sought as a value (never as expression text) in the
// order - among the rows shown first, then by a seek; the search column's
// picture "!" upper-cases it. Enter chooses, Esc leaves (the record the
// list started on is current again), Ctrl+PgUp/Ctrl+PgDn go to the ends,
// the arrows, PgUp/PgDn, Home/End and Ctrl+arrows move and pan, the mouse
// moves and a double click chooses. Marks on the right edge show records
// above and below.
//
// Marking (MYLISTCHOOSE): Space marks or unmarks the record, "+" marks the
// whole scope, "-" unmarks all, at most 4096 marks; every other character
// up to 228 - every PL852 letter - goes into the search text (the blank
// too, in ARVOBROWSE).
//
// Needs the console and the current context; the cursor must outlive the
// list. One thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/screen/list_window.h"
#include "platform/table/cursor.h"

namespace gm::screen {

inline constexpr std::size_t kMarkLimit = 4096;

struct TableListOptions : ListOptions {
  xbase::Value condition;  // a block that must give .T. for a record to be listed
  bool noSearch = false;   // marking: a typed character ends the list, keeping the marks
  // A key the caller takes before the list does (true: taken, the list
  // repaints and goes on), such as a print key of the list's records.
  std::function<bool(int code)> ownKey;
  // Keys that end the list as Esc does; the key stays the keyboard's last
  // key, for the caller to act on and show the list again.
  std::vector<int> leaveKeys;
  // The incremental search done by the caller instead of a seek in the
  // order (for lists whose rows are not in the order of what they show):
  // moves the cursor to the record for the text typed; false when none
  // fits (the list puts the record back).
  std::function<bool(const std::string& typed)> find;
  // After each paint, the record in hand current: the caller shows what
  // belongs to it around the list (`inside`: the window's area within its
  // frame, in screen coordinates).
  std::function<void(const console::Rect& inside)> onPaint;
};

// ARVOBROWSE: the chosen record's number; 0 after Esc, or when no record
// is in scope ("Brak rekordów spełniających warunki.", no window).
std::uint32_t browseRecords(console::Console& console, table::Cursor& records, const TableListOptions& options);

// MYLISTCHOOSE: the marked record numbers in marking order; empty after Esc.
std::vector<std::uint32_t> markRecords(console::Console& console, table::Cursor& records,
                                       const TableListOptions& options);

}  // namespace gm::screen
