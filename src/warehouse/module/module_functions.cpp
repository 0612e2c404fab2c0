/*
 * Fills one function table with the functions of the module's parts by handing it to each part's
 * register function in turn.
 */
#include "warehouse/module/module_functions.h"

#include "warehouse/module/display_widths.h"
#include "warehouse/module/document_menus.h"
#include "warehouse/module/hook_routing.h"
#include "warehouse/module/maintenance_menus.h"
#include "warehouse/module/module_menus.h"
#include "warehouse/module/module_parameters.h"
#include "warehouse/module/session_hot_keys.h"
#include "warehouse/module/system_parameter_form.h"
#include "warehouse/module/warehouse_access.h"

namespace gm::warehouse {

// A new part's functions can be called by name only after its register function is added here; the
// maintenance menus, for instance, get KASPRK into the table this way.
void registerModuleFunctions(xbase::FunctionTable& table) {
  registerDisplayWidthFunctions(table);
  registerHookRoutingFunctions(table);
  registerModuleParameterFunctions(table);
  registerModuleMenuFunctions(table);
  registerDocumentMenuFunctions(table);
  registerMaintenanceMenuFunctions(table);
  registerWarehouseAccessFunctions(table);
  registerHotKeyFunctions(table);
  registerSystemParameterFunctions(table);
}

}  // namespace gm::warehouse
