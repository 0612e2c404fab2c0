// The program gm: the warehouse module. Prepares the runtime - the session
// context, every layer's functions in the function table and the session's
// error handler - and runs the entry with the command line in the current
// directory, which holds the installation ("QD/INSTAL" below it).
//
//   gm [mode] [warehouse] [KEYB=keys]   the run modes (run_modes.h)
//   gm --make-demo DIR ...              a demo installation (demo_command.h)
//   gm --help                           the usage (usage.h)
// A launcher may hand over its logged-in user (hand_over.h).
//
// Every way out of a run passes through here with the console destroyed
// first, so the terminal is given back as it was found: the end of work, an
// error nobody answers and a termination signal arrive as xbase::ProgramEnd
// (caught by the entry), anything else thrown is caught below.
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_command.h"
#include "app/program_functions.h"
#include "app/usage.h"
#include "library/catalogue/catalogue_state.h"
#include "library/output/output_path.h"
#include "library/output/page_backends.h"
#include "library/output/print_fault.h"
#include "library/session/error_handler.h"
#include "library/session/session_start.h"
#include "library/session/users_table.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/terminal_backend.h"
#include "platform/native/directories.h"
#include "platform/native/file_writes.h"
#include "platform/native/system_info.h"
#include "platform/xbase/context.h"
#include "platform/xbase/program_end.h"
#include "warehouse/module/run_modes.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUnexpectedFailure = 70;

// With GM_SCREEN_EDGE_LOG naming a file, every drawing lost past the
// screen's edges is added to it as a line, at once (a killed run keeps what
// it found): the checks of whole-program tests read it.
void logScreenEdges(gm::console::Screen& screen) {
  const std::optional<std::string> path = gm::native::environmentValue("GM_SCREEN_EDGE_LOG");
  if (!path || path->empty()) return;
  screen.setEdgeObserver([log = *path](const gm::console::Rect& area, std::string_view text) {
    gm::native::appendToFile(log, std::to_string(area.top) + ',' + std::to_string(area.left) + '-' +
                                      std::to_string(area.bottom) + ',' + std::to_string(area.right) + ' ' +
                                      (text.empty() ? std::string("[ramka]") : gm::codepage::utf8FromPl852(text)) +
                                      '\n');
  });
}

// Runs the entry on the terminal; whatever ends the run, the console (and
// with it the terminal back end) is destroyed before this returns.
int runOnTerminal(const gm::warehouse::EntryArguments& entry) {
  std::string failure;
  int status = kFailure;
  try {
    gm::console::Console console(gm::console::makeBackend(gm::console::BackendKind::Terminal));
    gm::console::ConsoleScope scope(console);
    logScreenEdges(console.screen());
    // Esc, then s, c or a, then a function key or Tab: that key with Shift,
    // Ctrl or Alt, for terminals that deliver no modifiers with them.
    console.keyboard().setModifierPrefix(std::chrono::milliseconds(400));
    status = gm::warehouse::runEntry(console, entry, gm::native::programFile());
  } catch (const gm::xbase::ProgramEnd& end) {
    status = end.exitStatus;
  } catch (const gm::xbase::RuntimeError& error) {
    failure = gm::codepage::utf8FromPl852(error.error().description);
  } catch (const std::exception& error) {
    failure = error.what();
    status = kUnexpectedFailure;
  }
  if (!failure.empty()) std::cerr << "gm: " << failure << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (gm::app::asksForUsage(argc, argv)) {
    std::cout << gm::app::usageText();
    return 0;
  }
  gm::xbase::Context session;
  gm::xbase::ContextScope current(session);
  gm::app::registerProgramFunctions();
  gm::session::installErrorHandler();
  gm::output::connectPrinterFallback();
  gm::output::connectPageBackends(gm::output::OutputPath::current());

  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!arguments.empty() && arguments[0] == "--make-demo") return gm::app::makeDemo(arguments);
  const gm::warehouse::EntryArguments entry = gm::warehouse::readEntryArguments(arguments);
  if (entry.mode == gm::warehouse::RunMode::Unknown) return 0;
  gm::catalogue::catalogueState().pathRoot = gm::native::currentDirectory();
  const std::string installDirectory = gm::session::installDirectory();
  if (!gm::session::holdsUsersTable(installDirectory)) {
    std::cerr << gm::app::noInstallationText(installDirectory);
    return kFailure;
  }
  if (const std::optional<std::string> refusal = gm::console::terminalRefusal()) {
    std::cerr << *refusal << "\n";
    return kFailure;
  }
  gm::session::SessionRun::current().handOver = gm::session::readHandOver();
  const int status = runOnTerminal(entry);
  // A last word survives the terminal's restore.
  const std::string& closing = gm::session::SessionRun::current().closingMessage;
  if (!closing.empty()) std::cerr << gm::codepage::utf8FromPl852(closing) << "\n";
  return status;
}
