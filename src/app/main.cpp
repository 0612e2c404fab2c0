// The program gm: the warehouse module. Prepares the runtime - the session
// context, every layer's functions in the function table and the session's
// error handler - and runs the entry with the command line in the current
// directory, which holds the installation ("QD/INSTAL" below it).
//
//   gm [mode] [warehouse] [KEYB=keys]   the run modes (run_modes.h)
//   gm --make-demo DIR                  creates a demo installation in DIR
//                                       and prints its users' passwords once
// A launcher may hand over its logged-in user (hand_over.h).
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/screen/screen_functions.h"
#include "library/session/error_handler.h"
#include "library/session/session_functions.h"
#include "library/session/session_start.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/console_functions.h"
#include "platform/native/file_functions.h"
#include "platform/native/native_functions.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/module/demo_installation.h"
#include "warehouse/module/login_prompts.h"
#include "warehouse/module/module_functions.h"
#include "warehouse/module/module_menus.h"
#include "warehouse/module/run_modes.h"
#include "warehouse/module/session_hot_keys.h"
#include "warehouse/module/warehouse_access.h"

namespace {

int makeDemo(const std::string& directory) {
  const auto made = gm::warehouse::makeDemoInstallation(directory);
  if (!made) {
    std::cerr << "gm: " << directory << " already holds an installation or cannot be written\n";
    return 1;
  }
  std::cout << "Demo installation created in " << directory << ". Passwords (shown only now):\n";
  for (const auto& user : made->users) std::cout << "  " << user.identifier << "  " << user.password << "\n";
  for (int number : made->tablesNotCreated) std::cerr << "gm: table " << number << " was not created\n";
  return 0;
}

std::string programFile() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("gm") : path.string();
}

}  // namespace

int main(int argc, char** argv) {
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
  gm::warehouse::registerModuleMenuFunctions(table);
  gm::warehouse::registerLoginPromptFunctions(table);
  gm::warehouse::registerWarehouseAccessFunctions(table);
  gm::warehouse::registerHotKeyFunctions(table);
  gm::session::installErrorHandler();

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--make-demo")
    return makeDemo(arguments.size() > 1 ? arguments[1] : "./demo");
  const gm::warehouse::EntryArguments entry = gm::warehouse::readEntryArguments(arguments);
  if (entry.mode == gm::warehouse::RunMode::Unknown) return 0;
  gm::catalogue::catalogueState().pathRoot = std::filesystem::current_path().string();
  gm::session::SessionRun::current().handOver = gm::session::readHandOver();
  int status = 0;
  {
    gm::console::Console console(gm::console::makeBackend(gm::console::BackendKind::Terminal));
    gm::console::ConsoleScope scope(console);
    status = gm::warehouse::runEntry(console, entry, programFile());
  }
  // A last word survives the terminal's restore.
  const std::string& closing = gm::session::SessionRun::current().closingMessage;
  if (!closing.empty()) std::cerr << gm::codepage::utf8FromPl852(closing) << "\n";
  return status;
}
