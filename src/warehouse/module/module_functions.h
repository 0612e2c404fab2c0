// Registration of every function of warehouse/module in the function table:
// the module's entry in the program's list of layers
// (app/program_functions.h).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

void registerModuleFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
