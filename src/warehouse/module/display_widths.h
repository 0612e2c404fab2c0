// The display widths DL_* and the roundings A_ROU, A_ROU1, A_ROU2 (with
// PMAX, CMAX, DZMAX) derived from the structure of the pattern table
// GMWZOR.DBF (catalogue table 70), which holds one field of every kind the
// module shows: the width of an index, a quantity, a price, a value ...
//
// UST_DLUGE opens table 70 through the catalogue and calls
// computeDisplayWidths() with it; tests call that with a table they made.
// Sets public variables of the current context; not thread-safe.
#pragma once

namespace gm::table {
class Table;
}
namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

inline constexpr int kPatternTable = 70;

// Sets the widths and roundings from the table's fields and its current
// record, in the order of the pattern fields; the first required field
// missing stops with "Zła instalacja systemu-pole:" + its name and false.
// On success also MC := MKCMC and T_MAGAZYN (when a text) := DL_MG blanks.
bool computeDisplayWidths(table::Table& pattern);

// UST_DLUGE: table 70 opened, computeDisplayWidths(), table closed.
bool computeDisplayWidthsFromPatternTable();

// UST_DLUGE.
void registerDisplayWidthFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
