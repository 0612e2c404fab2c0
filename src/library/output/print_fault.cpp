#include "library/output/print_fault.h"

#include <optional>
#include <string>

#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/print_target.h"
#include "library/output/printer_session.h"
#include "library/session/error_handler.h"
#include "library/session/error_session.h"
#include "platform/console/console.h"

namespace gm::output {
namespace {

enum Answer { kRetry = 1, kToFile = 2, kLeave = 3 };

// The output goes on in the print file: the one in use ends where it was
// written (a printer finishes its job) and the new one starts with what
// the old did not take. False when the new file could not be opened.
bool continueInFile(const std::string& name) {
  OutputPath& path = OutputPath::current();
  const std::string held = path.console().hasPrintFile() ? path.console().abandonPrintFile() : std::string();
  if (path.printerObject() != nullptr) closePrinter();
  path.clearFailure();
  if (!directOutputToFile(name, false)) return false;
  path.console().writeLaidOut(held);
  return true;
}

// "Do zbioru" of the error handler; holds nothing of its own.
class PrintFileFallback final : public session::PrinterFallback {
 public:
  // The chooser's question stands for the handler's form: it checks the
  // name and adds ".PRN" as every print file of the module has it.
  std::optional<std::string> askFileName(const session::PrintFileForm&) override { return askPrintFileName(); }
  void printToFile(const std::string& fileName) override { continueInFile(fileName); }
};

}  // namespace

bool recoverRefusedWrite() {
  OutputPath& path = OutputPath::current();
  while (path.refused()) {
    if (console::Console* console = console::currentConsole()) console->beep();
    switch (ask(pl("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"),
                {pl("Powtórzyć"), "Do zbioru", pl("Wyjście z modułu")})) {
      case kRetry: path.retryRefused(); break;
      case kToFile:
        if (const std::optional<std::string> name = askPrintFileName(); name && !continueInFile(*name)) return false;
        break;  // Esc in the question: asked again
      case kLeave: session::leaveModuleAfterPrinterFault(); return false;
      default: return false;
    }
  }
  return !path.failed();
}

void connectPrinterFallback() {
  static PrintFileFallback fallback;
  session::errorSession().printer = &fallback;
}

}  // namespace gm::output
