// The program gm: the warehouse module. Prepares the runtime - the session
// context, every layer's functions in the function table and the session's
// error handler - and runs the entry with the command line in the current
// directory, which holds the installation ("QD/INSTAL" below it).
//
//   gm [mode] [warehouse] [KEYB=keys]   the run modes (run_modes.h)
//   gm --make-demo DIR [--products N] [--positions M] [--warehouses K]
//                                       creates a demo installation in DIR
//                                       and prints its users' passwords once;
//                                       with N products (and M approved
//                                       document positions over K warehouses,
//                                       default 1) it also holds demo data
// A launcher may hand over its logged-in user (hand_over.h).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/catalogue/catalogue_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/currencies/currency_functions.h"
#include "library/customers/customer_functions.h"
#include "library/output/output_functions.h"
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
#include "warehouse/admin/admin_family.h"
#include "warehouse/cards/card_functions.h"
#include "warehouse/documents/document_functions.h"
#include "warehouse/module/demo_installation.h"
#include "warehouse/reports/report_start.h"
#include "warehouse/module/login_prompts.h"
#include "warehouse/module/module_functions.h"
#include "warehouse/module/module_menus.h"
#include "warehouse/module/run_modes.h"
#include "warehouse/module/session_hot_keys.h"
#include "warehouse/module/warehouse_access.h"

namespace {

// The demo's directory and data size from the arguments after --make-demo;
// none (with a message) on an unknown option or a value that is not a
// number in range.
std::optional<std::pair<std::string, gm::warehouse::DemoDataSize>> readDemoArguments(
    const std::vector<std::string>& arguments) {
  std::string directory = "./demo";
  gm::warehouse::DemoDataSize size;
  long warehouses = size.warehouses;
  const std::pair<const char*, long*> options[] = {
      {"--products", &size.products}, {"--positions", &size.positions}, {"--warehouses", &warehouses}};
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.rfind("--", 0) != 0) {
      directory = argument;
      continue;
    }
    const std::string text = i + 1 < arguments.size() ? arguments[++i] : std::string();
    long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const auto option =
        std::ranges::find(options, argument, [](const auto& entry) { return std::string_view(entry.first); });
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || option == std::end(options)) {
      std::cerr << "gm: " << argument << " " << text << ": expected --products N, --positions M or --warehouses K\n";
      return std::nullopt;
    }
    *option->second = value;
  }
  if (warehouses < 1 || warehouses > 999) {
    std::cerr << "gm: --warehouses takes 1 to 999\n";
    return std::nullopt;
  }
  if (size.positions > 0 && size.products == 0) {
    std::cerr << "gm: --positions needs --products\n";
    return std::nullopt;
  }
  size.warehouses = static_cast<int>(warehouses);
  return std::pair{directory, size};
}

int makeDemo(const std::vector<std::string>& arguments) {
  const auto demo = readDemoArguments(arguments);
  if (!demo) return 2;
  const auto& [directory, size] = *demo;
  const auto made = gm::warehouse::makeDemoInstallation(directory, size);
  if (!made) {
    std::cerr << "gm: " << directory << " already holds an installation or cannot be written\n";
    return 1;
  }
  std::cout << "Demo installation created in " << directory << ". Passwords (shown only now):\n";
  for (const auto& user : made->users) std::cout << "  " << user.identifier << "  " << user.password << "\n";
  for (int number : made->tablesNotCreated) std::cerr << "gm: table " << number << " was not created\n";
  if (size.products == 0) return 0;
  if (!made->data) {
    std::cerr << "gm: the demo data were not written\n";
    return 1;
  }
  std::cout << "Demo data: " << made->data->products << " products, " << made->data->cards << " stock cards, "
            << made->data->documents << " documents, " << made->data->positions << " positions\n";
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
  gm::output::registerOutputFunctions(table);
  gm::warehouse::registerModuleFunctions(table);
  gm::warehouse::registerModuleMenuFunctions(table);
  gm::warehouse::registerLoginPromptFunctions(table);
  gm::warehouse::registerWarehouseAccessFunctions(table);
  gm::warehouse::registerHotKeyFunctions(table);
  gm::currencies::registerCurrencyFunctions(table);
  gm::customers::registerCustomerFunctions(table);
  gm::cards::registerCardFunctions(table);
  gm::admin::registerAdminFunctions(table);
  gm::documents::registerDocumentFunctions(table);
  gm::reports::registerReportFunctions(table);
  gm::session::installErrorHandler();

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--make-demo")
    return makeDemo(arguments);
  const gm::warehouse::EntryArguments entry = gm::warehouse::readEntryArguments(arguments);
  if (entry.mode == gm::warehouse::RunMode::Unknown) return 0;
  gm::catalogue::catalogueState().pathRoot = std::filesystem::current_path().string();
  gm::session::SessionRun::current().handOver = gm::session::readHandOver();
  int status = 0;
  {
    gm::console::Console console(gm::console::makeBackend(gm::console::BackendKind::Terminal));
    gm::console::ConsoleScope scope(console);
    // Esc, then s, c or a, then a function key or Tab: that key with Shift,
    // Ctrl or Alt, for terminals that deliver no modifiers with them.
    console.keyboard().setModifierPrefix(std::chrono::milliseconds(400));
    status = gm::warehouse::runEntry(console, entry, programFile());
  }
  // A last word survives the terminal's restore.
  const std::string& closing = gm::session::SessionRun::current().closingMessage;
  if (!closing.empty()) std::cerr << gm::codepage::utf8FromPl852(closing) << "\n";
  return status;
}
