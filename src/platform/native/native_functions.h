// Registration of the native helpers in the function table: the Polish
// letter exchange (CPXCHANGE, pure, so reachable from expressions), the
// registry functions (WIN_REG..., registry.h), the process helpers
// (GETPARENTPID, GETPROCESSESNT, processes.h) and INITPLSET.
//
// Called once at start-up, before the table is shared between threads.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::native {

void registerNativeFunctions(xbase::FunctionTable& table);

}  // namespace gm::native
