// Registration of the screen kit's functions in the runtime's function
// table: colours, frame, messages, progress windows, dialogs, menus and
// field checks, each under its own name.
//
// Called once at start-up by the program; the table is shared afterwards.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

void registerScreenFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
