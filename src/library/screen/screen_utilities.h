// Small shared functions of the screens: XTYPE (the type of an expression's
// value, "U" when it cannot be had, optionally saying why), the power-of-ten
// roundings ZAOK2GET, ZAOKVAL, GET2ZAOK, the key-binding save and restore
// SAVESETKEY/RESTSETKEY, the Polish provinces GETWOJ, GETWOJR, JAKIEWOJ,
// PODAJWOJEW (a choice of the names put into a field),
// and the message-box functions of the alternative windowing mode
// (MSGEXCLAMATION, MSGSTOP, MSGOKCANCEL, MSGYESNO, HMGALERT), which do
// nothing here.
//
// Registered once at start-up; XTYPE's reports need the current console.
#pragma once

#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The type letter of the expression's value, "U" when the text is empty,
// does not compile or fails; with `report` the reason is shown.
std::string expressionType(std::string_view text, bool report);

void registerScreenUtilityFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
