// Small pieces the closes share: a message that ends a step, the timed
// file lock of a table, and the Linux directory of a directory class of
// the current data set. One thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::table {
class Table;
}

namespace gm::periods {

// Shows the UTF-8 message through the dialog port; false.
bool tell(std::string_view utf8);

// The table's file lock through the waiting loop (no question at its end).
bool lockWholeTable(table::Table& table);

// The Linux directory (ending with "/") of the class ("05_BA1"); empty
// when the data set has none.
std::string classDirectory(std::string_view dataClass);

}  // namespace gm::periods
