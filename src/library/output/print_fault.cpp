#include "library/output/print_fault.h"

#include <optional>
#include <string>

#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/print_target.h"
#include "library/output/printer_session.h"
#include "library/session/error_handler.h"
#include "platform/console/console.h"

namespace gm::output {
namespace {

enum Answer { kRetry = 1, kToFile = 2, kLeave = 3 };

// "Do zbioru": false when the output could not go on into a file.
bool continueInFile() {
  const std::optional<std::string> name = askPrintFileName();
  if (!name) return true;  // asked again
  OutputPath& path = OutputPath::current();
  const std::string held = path.console().hasPrintFile() ? path.console().abandonPrintFile() : std::string();
  if (path.printerObject() != nullptr) closePrinter();
  path.clearFailure();
  if (!directOutputToFile(*name, false)) return false;
  path.console().writeLaidOut(held);
  return true;
}

}  // namespace

bool recoverRefusedWrite() {
  OutputPath& path = OutputPath::current();
  while (path.refused()) {
    if (console::Console* console = console::currentConsole()) console->beep();
    switch (ask(pl("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"),
                {pl("Powtórzyć"), "Do zbioru", pl("Wyjście z modułu")})) {
      case kRetry: path.retryRefused(); break;
      case kToFile:
        if (!continueInFile()) return false;
        break;
      case kLeave: session::leaveModuleAfterPrinterFault(); return false;
      default: return false;
    }
  }
  return !path.failed();
}

}  // namespace gm::output
