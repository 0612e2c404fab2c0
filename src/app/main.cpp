// The program gm: the warehouse module. Prepares the runtime - the session
// context, every layer's functions in the function table and the session's
// error handler - and ends; the entry routine with its run modes is attached
// here when it exists.
#include "library/catalogue/catalogue_functions.h"
#include "library/screen/screen_functions.h"
#include "library/session/error_handler.h"
#include "library/session/session_functions.h"
#include "platform/console/console_functions.h"
#include "platform/native/file_functions.h"
#include "platform/native/native_functions.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/module/module_functions.h"

int main() {
  gm::xbase::Context session;
  gm::xbase::ContextScope current(session);
  gm::xbase::FunctionTable& table = gm::xbase::functions();
  gm::native::registerNativeFunctions(table);
  gm::native::registerFileFunctions(table);
  gm::console::registerConsoleFunctions(table);
  gm::catalogue::registerCatalogueLibraryFunctions(table);
  gm::screen::registerScreenFunctions(table);
  gm::session::registerSessionFunctions(table);
  gm::warehouse::registerModuleFunctions(table);
  gm::session::installErrorHandler();
  return 0;
}
