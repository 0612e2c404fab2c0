/*
 * Fills the function table with everything program code can call from the session library, by
 * handing the one table to each part in turn. Each part adds its own names and keeps the code
 * behind them, so a new part needs its include and its call here.
 */
#include "library/session/session_functions.h"

#include "library/changes/change_functions.h"
#include "library/session/data_set.h"
#include "library/session/data_set_choice.h"
#include "library/session/error_handler.h"
#include "library/session/error_texts.h"
#include "library/session/ini_file.h"
#include "library/session/ini_section_file.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "library/session/parameter_store.h"
#include "library/session/password_change.h"
#include "library/session/password_policy.h"
#include "library/session/report_printer_choice.h"
#include "library/session/session_registry.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "library/session/trace_memory.h"
#include "library/session/trapped_execution.h"
#include "library/session/work_area_utilities.h"

namespace gm::session {

void registerSessionFunctions(xbase::FunctionTable& table) {
  // The session switches the change register on; its functions come with it.
  changes::registerChangeFunctions(table);
  registerDataSetFunctions(table);
  registerDataSetChoiceFunctions(table);
  registerErrorHandlerFunctions(table);
  registerErrorTextFunctions(table);
  registerIniFileFunctions(table);
  registerIniSectionFileFunctions(table);
  registerModuleIdentityFunctions(table);
  registerParameterFileFunctions(table);
  registerParameterStoreFunctions(table);
  registerPasswordChangeFunctions(table);
  registerPasswordPolicyFunctions(table);
  registerReportPrinterFunctions(table);
  registerSessionRegistryFunctions(table);
  // The session start looks up its optional routines, such as READMAILPARAMS, by name in
  // xbase::functions() and skips those it does not find. A name missing there therefore raises no
  // error, and the step is just left out.
  registerSessionStartFunctions(table);
  registerSessionUserFunctions(table);
  registerTraceMemoryFunctions(table);
  registerTrappedExecutionFunctions(table);
  registerWorkAreaUtilityFunctions(table);
}

}  // namespace gm::session
