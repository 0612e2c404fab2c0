// Mouse context menus registered by screen rectangle: ADDCONTEXTMENU(
// {top, left, bottom, right}, {labels, blocks}) adds the labels and blocks
// to the entry of an equal rectangle or adds an entry; SCANCONTEXT(row,
// col) offers the labels of the first rectangle holding the point as a
// choice list at the point and runs the chosen block; CLEARCONTEXT empties
// the registry (the register engine does when a register ends).
//
// The registry lives in the session (a context extension). Needs the
// current console to offer a menu.
#pragma once

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

// The menu of the first rectangle holding the point, run as SCANCONTEXT
// does; the 1-based label chosen, 0 for none.
int offerContextMenu(console::Console& console, int row, int col);
// CLEARCONTEXT: no menus registered.
void clearContextMenus();

void registerContextMenuFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
