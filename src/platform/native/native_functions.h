// Registration of every function of platform/native in the function table:
// the Polish letter exchange (CPXCHANGE, pure, so reachable from
// expressions), the registry functions (WIN_REG..., registry.h), the process
// helpers (GETPARENTPID, GETPROCESSESNT, processes.h), INITPLSET, and the
// file functions (file_functions.h).
//
// The native layer's entry in the program's list of layers
// (app/program_functions.h).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::native {

void registerNativeFunctions(xbase::FunctionTable& table);

}  // namespace gm::native
