// The document family of the register engine's global hooks (routed to by
// the module for the session modes "R" and "O"): STARTEWI_O, STARTFUN_O (the transfer mode asked before a new MM),
// ENDFUN_O (a proposed number that was not written goes back to its
// counter), FUNSPEC_O (approval of the current document in the working
// set, after the rights, the warehouse's rights and the opening balance),
// PGDN_UP_O (the next or previous document in the positions register),
// SZUK_EW_O, GMSTART_O, SET_TO/UNSET_TO (the register's hot
// keys: F2 positions or column sets, F4 kind, F7 warehouse, F8 set).
//
// Need the register's tables and privates (REJESTR); one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

void registerSessionHooks(xbase::FunctionTable& table);

}  // namespace gm::documents
