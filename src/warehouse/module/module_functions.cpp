#include "warehouse/module/module_functions.h"

#include "warehouse/module/display_widths.h"
#include "warehouse/module/hook_routing.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {

void registerModuleFunctions(xbase::FunctionTable& table) {
  registerDisplayWidthFunctions(table);
  registerHookRoutingFunctions(table);
  registerModuleParameterFunctions(table);
}

}  // namespace gm::warehouse
