// The change register's functions in the function table: ZMIAINI,
// REJZMIA_START (snapshot by reference), REJZMIA_END (changes by
// reference), REJZMIA_ZAP, ZAPRZ and REJMEMO. Snapshots are arrays of the
// record's field values (NIL when the table is not monitored), changes
// arrays of {field, before, after}. The viewer POKAZZMIA is the screen
// kit's (library/screen/change_viewer.h).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::changes {

void registerChangeFunctions(xbase::FunctionTable& table);

}  // namespace gm::changes
