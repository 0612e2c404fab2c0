// The menus that reach the document registers: OBROTY (the main menu's "3
// Obsługa Dokumentów": the document module's session values, then the
// document menu USTAW_M0 of the working set), START_REJ (the document menu
// of either set), the text-file menu ZB_INI, and the kind menu DOKUMENT of
// each set, whose lines open the register of one kind or of all kinds.
// Under the mode letters "r" and "o" the document menu is the module's
// first: its item 0 ends the work, and the data-set choice (when the set
// names a department) and the administration are offered too. Items of
// functions not in this version say so.
//
// Need the console and a logged-in session; one thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "warehouse/module/menu_skeleton.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

// OBROTY: the document menu of the working set.
void documentMenuLauncher(console::Console& console, MenuCall call);

// START_REJ: the document menu of the set ("D" working, "O" approved),
// which leads to the kind menus of both sets.
void startRegisters(console::Console& console, const std::string& set, MenuCall call);

// OBROTY and START_REJ (set, top, left) by name.
void registerDocumentMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
