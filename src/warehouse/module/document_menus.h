// The menus that reach the document registers: OBROTY (the main menu's "3
// Obsługa Dokumentów": the document module's session values, then the
// document menu USTAW_M0) and the kind menu DOKUMENT of each set, whose
// lines open the register of one kind or of all kinds. Items of functions
// not in this version say so.
//
// Need the console and a logged-in session; one thread.
#pragma once

#include "platform/console/console.h"
#include "warehouse/module/menu_skeleton.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

// OBROTY: the document menu of the working set.
void documentMenuLauncher(console::Console& console, MenuCall call);

// OBROTY by name, for the main menu.
void registerDocumentMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
