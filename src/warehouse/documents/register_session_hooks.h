// The document family of the register engine's global hooks (routed to by
// the module for the session modes "R" and "O") and the header register's
// search: STARTEWI_O, STARTFUN_O (the transfer mode asked before a new MM),
// ENDFUN_O (a proposed number that was not written goes back to its
// counter), FUNSPEC_O (approval of the current document in the working
// set, after the rights, the warehouse's rights and the opening balance),
// PGDN_UP_O, SZUK_EW_O, GMSTART_O, SET_TO/UNSET_TO (the register's hot
// keys: F7 the warehouse) and SZUKDN (the key search; typed parts are
// sought as a key value, never put into expression text).
//
// Need the register's tables and privates (REJESTR); one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

void registerSessionHooks(xbase::FunctionTable& table);

}  // namespace gm::documents
