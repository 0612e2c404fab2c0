// Registration of every function of warehouse/module in the function table,
// called once by the program's start-up.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::warehouse {

void registerModuleFunctions(xbase::FunctionTable& table);

}  // namespace gm::warehouse
