// The change menu of approved documents (ZMIANA_OB). In the approved set
// the register's add, update and delete actions are sent to the special
// function: the start hook remembers the chosen entry and redirects the
// register (redirectApprovedAction), the special function opens the small
// menu with the action and "Rezygnacja  ", and the end hook gives the
// entry back to the register's menu (endRedirectedAction).
//
// The actions run by name: "DOPIS_" / "AKTUJ_" / "KASUJ_" followed by the
// register's suffix (DN headers, DP positions) - adding a position
// (DOPIS_DP: the position form, its save check, then the posting of
// approved_changes.h), updating a header or a position (AKTUJ_DN,
// AKTUJ_DP: the edit loop AKTUAL_O, which writes only when something
// changed, JEST_AKT) and deleting (KASUJ_DN, KASUJ_DP). Needs the
// document register running on the current console; one thread.
#pragma once

#include "platform/xbase/functions.h"

namespace gm::documents {

// STARTFUN_O in the approved set: true when the action chosen in the menu
// was redirected to the special function.
bool redirectApprovedAction();
// ENDFUN_O: the redirected entry given back to the register's menu.
void endRedirectedAction();
// FUNSPEC_O in the approved set: the change menu for the redirected action.
void runApprovedChangeMenu();

void registerApprovedChangeFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
