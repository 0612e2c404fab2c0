// The pick list (EWIDTAB): the records of a scope (record_scope.h) shown one
// per row (or per `linesPerRecord` rows) in a rectangle, optionally framed
// (the list then shrinks to the number of records) and headed; the user
// moves with the arrows, Home, End, PgUp, PgDn, the wheel and clicks, and
// Enter (or a double click) chooses the highlighted record, which stays
// current; Esc leaves. With incremental search the typed text (after the
// scope's prefix) is sought in the order as it grows and is shown on the
// row below the list. A key function called after every key may take the
// place of the search, Enter and Esc.
//
// Rows are painted by the caller's painter (the "Ds_" hook of registers):
// painter(row, mode, highlighted) with mode 'S' when a page is painted and
// 'Z' when the highlight goes on or off. Needs the console; the screen is
// put back when the list ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "library/screen/record_scope.h"
#include "platform/console/console.h"

namespace gm::screen {

using RowPainter = std::function<void(int row, char mode, bool highlighted)>;

struct PickListOptions {
  console::Rect rect;          // rows and columns of the list
  RowPainter paint;
  int startRow = 0;            // row of the current record on the first page
  bool framed = true;
  std::string heading;         // on the row above the list
  bool menuPrompt = false;     // the navigation prompt on the menu row
  bool search = false;         // incremental search
  int searchLength = 0;
  int searchColumn = 0;
  std::string searchLead;      // fixed text shown before the typed text
  bool searchAsTyped = false;  // characters are not upper-cased
  int linesPerRecord = 1;
  std::function<void()> tab;   // Tab and Alt+F1
  // When not 0, Tab and Alt+F1 end the list with this result instead (a
  // list whose Tab changes what it shows is run again by its caller).
  int tabResult = 0;
  // Called after every key with the highlighted row (0-based): 2 goes on,
  // any other value ends the list with it. It takes the place of the
  // incremental search and of Enter and Esc.
  std::function<int(int row)> keyFunction;
  std::string help;            // help topic: its line on the bottom row, F1 its text
  // The text typed search text follows (the scope's prefix when not given).
  std::optional<std::string> searchPrefix;
  // Colours of the highlighted row (C_1 when not given).
  std::optional<console::ColorSpec> highlightColours;
};

// 1 when a record was chosen, 0 when the list was left or the scope is
// empty ("Brak pozycji." is shown then).
int pickList(console::Console& console, RecordScope& scope, const PickListOptions& options);

}  // namespace gm::screen
