// The register engine in the function table: EWIDENGR, CONTROL (a hook of
// the innermost register by slot), the page functions hooks call (LHOME,
// KY1, LUP, LDOWN, LPGUP, LPGDN, LEND, CZPOL, WYSCAL, ZAPL_REK, ZGAS_REK,
// WYSW_STR, B_STRDEL, ODTW_STR, USTZERO, SETT, UNSETT, STRZ_G), the scope
// tests ISE_F, ISINSCOPE and SCOPEHOME, DODAJREK, SETMWEWID and the held
// navigation keys SECUNSETT/SECSETT. The page functions act on the
// innermost running register and do nothing outside one.
#pragma once

#include "library/screen/register_protocol.h"

namespace gm::xbase {
class Args;
class FunctionTable;
}

namespace gm::screen {

// The register call of EWIDENGR's twelve arguments, in their order.
RegisterCall registerCallOf(xbase::Args& a);

void registerRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
