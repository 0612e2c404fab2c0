// EWIDTAB, the pick list of xBase callers, over the current work area:
// EWIDTAB(X_WP, X_KP, X_WK, X_KK, S_F, E_F, NT, FUN_U, PR, F_RAM, NAGL, MEN,
// FL_SZ, LEN_S, X_KI, X_LIN, help, Tab block, own window) → 1 chosen, 0
// left; with the last one true the list runs in a dialog window covering
// its rectangle. The named
// parameters become private variables for the row painter "DS_" + NT(row,
// mode, highlighted); Tab runs "TAB_" + NT() when a variable PodTab exists,
// else the Tab block. A logical UPPER keeps search characters as typed;
// a text ZM_SS is shown before the typed search text.
//
// Called once at start-up by the program.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

void registerPickListFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
