/*
 * Decides what a run-time error leads to: a substitute value, a quiet failure, a printer dialog or
 * the end of the program. handleError picks the path by generic code, and what no case answers
 * reaches endWithReport, which builds the report, logs it, shows the dialog and terminates. The
 * session object carries the shared state: the handling flag, the network error flag and the hooks
 * for sign-out, lock rows, printing and termination.
 */
#include "library/session/error_handler.h"

#include <array>

#include "library/catalogue/table_error_words.h"
#include "library/session/error_log.h"
#include "library/session/error_report.h"
#include "library/session/error_session.h"
#include "library/session/error_texts.h"
#include "library/session/module_identity.h"
#include "library/session/report_layout.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/native/os_error.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/program_end.h"

namespace gm::session {
namespace {

using xbase::ErrorAnswer;
using xbase::GenCode;
using xbase::Value;
using Action = ErrorAnswer::Action;

constexpr std::size_t kDialogStackDepth = 10;
constexpr std::size_t kDialogRoutineWidth = 22;
constexpr std::size_t kDialogLineWidth = 6;

// Private colour roles for the handler's dialogs while the session has not
// set its own yet.
class ColourFallbacks {
 public:
  // The frame is opened before the loop declares anything, so that the fallback colours belong to
  // it and go with this object.
  ColourFallbacks() : frame_(xbase::context().memvars) {
    static constexpr std::array<std::pair<const char*, const char*>, 3> kRoles{
        {{"C_K", "W/N"}, {"C_I", "W/N"}, {"C_S", "N/W"}}};
    auto& memvars = xbase::context().memvars;
    for (const auto& [role, colour] : kRoles) {
      const Value* current = memvars.find(role);
      // A role that already holds text is kept; one that is missing or holds another type gets the
      // fallback.
      if (!current || !current->isText()) memvars.declarePrivate(role, Value(colour));
    }
  }

 private:
  xbase::MemvarStore::Frame frame_;
};

// Marks the session as handling an error for the scope's life.
class HandlingScope {
 public:
  explicit HandlingScope(ErrorSession& session) : session_(session) { session_.handling = true; }
  // The flag is cleared in the destructor, so it is also reset when terminate leaves by an
  // exception.
  ~HandlingScope() { session_.handling = false; }
  HandlingScope(const HandlingScope&) = delete;
  HandlingScope& operator=(const HandlingScope&) = delete;

 private:
  ErrorSession& session_;
};

// The dialog's answer; 0 (Esc) when the session has no dialog port.
int ask(std::string_view text, const std::vector<std::string>& options) {
  // Answers count from 1 in the order of the options, so 0 matches none of the choices tested
  // below.
  xbase::DialogPort* dialogs = xbase::context().dialogPort();
  return dialogs ? dialogs->alert(text, options) : 0;
}

void commitAndCloseAllTables() {
  auto* areas = xbase::context().findExtension<table::WorkAreas>();
  if (!areas) return;
  // Areas are numbered from 1. Each open table is committed before closeAll closes them together.
  for (int area = 1; area <= table::WorkAreas::kAreaCount; ++area)
    if (table::Table* table = areas->table(area)) table->commit();
  areas->closeAll();
}

// The table layer's errors are shown in the program's words; the log
// keeps the engine's own text.
std::string errorDialogText(const xbase::Error& error) {
  const ModuleIdentity& module = moduleIdentity();
  std::string text = codepage::pl852(
      "Te informacje oraz wydruk wraz z opisem wykonywanej operacji;przekaż do firmy Kelvamor sp. z o.o.:;");
  text += module.shortName + " wersja: " + module.version + ";" + errorDescription(catalogue::inUserWords(error)) +
          " (" + errorKind(error) + ")" + errorDosPart(error) + ";";
  const auto& stack = xbase::context().callStack();
  std::size_t shown = 0;
  // The walk starts at the end of the call stack and stops after ten frames: of 12 frames, the
  // first two are not shown.
  for (auto frame = stack.rbegin(); frame != stack.rend() && shown < kDialogStackDepth; ++frame, ++shown)
    text += ";" + padRight(frame->routine, kDialogRoutineWidth) +
            padRight("(" + std::to_string(frame->line) + ")", kDialogLineWidth);
  return text;
}

ErrorAnswer quietFailure(ErrorSession& session) {
  // The flag is how the calling program learns of the failure, since the default answer raises
  // nothing.
  session.networkError = true;
  return {Action::Default, Value()};
}

// Ends the program after an error nobody answers; returns only when the
// session's terminate does.
void endWithReport(ErrorSession& session, const xbase::Error& error) {
  ColourFallbacks colours;
  if (session.user && session.signOutUser) session.signOutUser();
  const Moment moment = currentMoment();
  const SecretMask mask = SecretMask::ofCurrentSession();
  // The report is built before writeErrorLog opens the log table, so that table does not appear
  // among those the report lists. Moment and mask are shared, so the log and the report agree.
  const std::string report = errorReport(error, moment, mask);
  // A failed log write skips this message but does not stop the steps that follow.
  if (writeErrorLog(error, report, moment, mask)) ask(codepage::pl852("Opis błędu zapisany w ERRORLOG"), {});
  const int choice = ask(mask.apply(errorDialogText(error)), {"Koniec", "Wydruk"});
  // Only the second option writes the file; "Koniec" and Esc go straight on to the end of the
  // program.
  if (choice == 2 && !appendErrorText(report)) ask(codepage::pl852("Błąd zapisu."), {});
  if (session.releaseLockRows) session.releaseLockRows();
  session.terminate(kErrorExitStatus);
}

ErrorAnswer printerFault(ErrorSession& session, const xbase::Error& error) {
  ColourFallbacks colours;
  if (!xbase::context().dialogPort()) {  // nobody to ask: retrying would never end
    endWithReport(session, error);
    return {};
  }
  if (console::Console* console = console::currentConsole()) console->beep();
  const int choice = ask(codepage::pl852("BŁĄD WYDRUKU !;; sprawdź drukarkę (papier, włączenie)"),
                         {codepage::pl852("Powtórzyć"), "Do zbioru", codepage::pl852("Wyjście z modułu")});
  // Choosing a file also ends in a retry, which then prints to that file. If no name is given, the
  // printer is tried again as it was.
  if (choice == 2 && session.printer) {
    PrintFileForm form;
    form.prompt = codepage::pl852("Podaj nazwę zbioru:");
    if (const auto file = session.printer->askFileName(form)) session.printer->printToFile(*file);
  }
  // Esc gives 0 and therefore retries too; only the third option leaves the module.
  if (choice != 3) return {Action::Retry, Value()};
  leaveModuleAfterPrinterFault();
  return {};
}

}  // namespace

ErrorAnswer handleError(xbase::Error& error) {
  ErrorSession& session = errorSession();
  // The empty answer makes the error be thrown on, so a failure inside the handler cannot start a
  // second round of dialogs.
  if (session.handling || xbase::pendingProgramEnd()) return {};
  // The scope must come after the check above: a nested call that returned through it would clear
  // the flag while the outer call is still working.
  HandlingScope handling(session);
  switch (error.genCode) {
    case GenCode::ZeroDiv: return {Action::Substitute, Value(0)};
    case GenCode::Open:
      // Both conditions are needed; an open that failed for another reason, or that may not be
      // defaulted, goes on to the full report.
      if (error.osCode == native::kOsSharingViolation && error.canDefault) return quietFailure(session);
      break;
    case GenCode::AppendLock:
      if (error.canDefault) return quietFailure(session);
      break;
    case GenCode::Print:
      if (error.canRetry) return printerFault(session, error);
      break;
    default: break;
  }
  endWithReport(session, error);
  return {};
}

void leaveModuleAfterPrinterFault() {
  commitAndCloseAllTables();
  errorSession().terminate(kErrorExitStatus);
}

void installErrorHandler() { xbase::context().setErrorHandler(handleError); }

void registerErrorHandlerFunctions(xbase::FunctionTable& table) {
  table.add(
      "ERRORSYS",
      [](xbase::Args&) {
        installErrorHandler();
        return Value();
      },
      xbase::Reach::Program);
}

}  // namespace gm::session
