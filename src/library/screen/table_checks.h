// The field checks that look into the current table: NKONTRD (the value
// must not repeat in another record: "Powtórzenie wartości pola!") and
// NKONTRR (the value must exist: "Brak " + the value, or the caller's
// message). The record is found by an exact seek in an order (a number)
// or by a scan for a record whose key block gives the value. NKONTRD puts
// back the order and the record; NKONTRR leaves the found record current.
//
// Needs the current console for the messages; the table is the caller's.
#pragma once

#include "platform/console/console.h"
#include "platform/table/table.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// `finder`: an order number or a key block. While `adding`, any record
// holding the value fails; otherwise only another record than the current.
bool checkUnique(console::Console& console, table::Table& table, const xbase::Value& value, bool adding,
                 const xbase::Value& finder);
// `message`: a text, a block giving the text for the value, or NIL.
bool checkExists(console::Console& console, table::Table& table, const xbase::Value& value,
                 const xbase::Value& finder, const xbase::Value& message);

// NKONTRD, NKONTRR.
void registerTableCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
