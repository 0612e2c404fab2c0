// Registration of the console's functions in the runtime's function table:
// GETKEYSTATE(virtual key) - the Shift (0x10), Ctrl (0x11) or Alt (0x12)
// state taken from the last key event of the current console: -128 when the
// key was held, 0 when not (or when no console is current), as the Windows
// key state reads (high bit = down).
//
// Called once at start-up by the program; the table is shared afterwards.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::console {

void registerConsoleFunctions(xbase::FunctionTable& table);

}  // namespace gm::console
