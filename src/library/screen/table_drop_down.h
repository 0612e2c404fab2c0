// Drop-down lists over a table (DDDBDISPLAY, DDDBEDIT): the records whose
// key in the list order begins with a prefix; the field shows "[" + the
// text of the variable's record + "]v" and Space or Tab opens a list of the
// records (at most 10 rows) below the field, or above it near the bottom
// row, with the variable's record highlighted; Enter puts the record's key
// (the key block's value) into the variable, Esc leaves it.
//
// Showing never changes the variable: for a value that is not found, the
// first record of the prefix range is shown. Work area, order and record
// are put back. Needs the current work area and, to open, the console.
#pragma once

#include <functional>
#include <string>

#include "library/screen/form_field.h"
#include "platform/console/console.h"
#include "library/screen/record_scope.h"
#include "platform/table/table.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

struct TableDropDown {
  console::GetBinding variable;
  xbase::Value keyBlock;   // the value a record gives the variable
  xbase::Value textBlock;  // what a record shows
  int displayOrder = 0;    // order to find the variable's value in
  int listOrder = 0;       // order of the list (and of the fallback)
  std::string prefix;
};

// The records of `range` (the table on the record to highlight) in a list
// of at most 10 rows below the field (above it near the bottom row), each
// row showing `rowText()`; true when one was chosen (it is then current).
// An empty range beeps.
bool pickNearField(console::Console& console, RecordScope& range, FormField& field,
                   const std::function<std::string()>& rowText);

std::string tableDropDownDisplay(table::Table& table, const TableDropDown& list);
void editTableDropDown(console::Console& console, table::Table& table, const TableDropDown& list, FormField& field);

// DDDBDISPLAY, DDDBEDIT.
void registerTableDropDownFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
