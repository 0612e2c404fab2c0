// The menus of card maintenance reached from the card menu: the checks
// (KASPRK, "KONTROLA KARTOTEK") and the repairs (KASPRN, "NAPRAWA
// KARTOTEK"), whose items depend on the valuation method (more of them
// under lot valuation "R"), and their reservation submenus (MREZERK,
// "KONTROLA REZERWACJI"; MREZER, "NAPRAWA REZERWACJI"). Each item calls
// its routine by name with the check ("K") or repair ("N") letter; an item
// of a routine not in this version says so. An item the user's rights do
// not reach keeps its place with an empty text.
//
// Need the console; one thread.
#pragma once

#include "platform/console/console.h"
#include "warehouse/module/menu_skeleton.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

int cardCheckMenu(console::Console& console, MenuCall call);         // KASPRK
int cardRepairMenu(console::Console& console, MenuCall call);        // KASPRN
int reservationCheckMenu(console::Console& console, MenuCall call);  // MREZERK
int reservationRepairMenu(console::Console& console, MenuCall call); // MREZER

// KASPRK, KASPRN, MREZERK, MREZER (show information, position mode, top,
// left).
void registerMaintenanceMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
