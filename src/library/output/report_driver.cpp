/*
 * Prints the current work area record by record and starts a new page whenever the line counter
 * passes the page length. A run goes from the start hook through the record loop to the end hook,
 * and the loop and the layout hooks both come to checkPage for page breaks. They share the record,
 * page and line counters of ReportVariables, and the active report's state, through which a break
 * finds the header hook and a refusal inside a hook reaches the loop. The output device must be
 * prepared beforehand; the console target is the printer only while a printout runs.
 */
#include "library/output/report_driver.h"

#include <functional>
#include <utility>

#include "library/catalogue/status_line.h"
#include "library/output/escape_watch.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/print_fault.h"
#include "library/output/printer_session.h"
#include "library/output/report_state.h"
#include "library/output/report_table.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/native/printer_channel.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

using xbase::Value;

constexpr int kNewPage = 6;

// The report being printed: its hooks and the switches its page breaks read.
struct ActiveReport {
  explicit ActiveReport(xbase::Context&) {}
  // Borrowed from the running printRecords; null when none is active, and checkPage then builds
  // hooks from the caller's variables.
  const ReportHooks* hooks = nullptr;
  bool noPageNumber = false;
  bool refused = false;  // the user refused the paper or stopped at a refused write, at a page break
};

ActiveReport& activeReport() { return xbase::context().extension<ActiveReport>(); }

// Puts the outer report's state back on leaving, so a report printed from within another's hook
// neither takes over its page headers nor stops it by its own refusal.
class ActiveReportScope {
 public:
  ActiveReportScope(const ReportHooks& hooks, bool noPageNumber) : saved_(activeReport()) {
    activeReport().hooks = &hooks;
    activeReport().noPageNumber = noPageNumber;
    activeReport().refused = false;
  }
  ~ActiveReportScope() {
    activeReport().hooks = saved_.hooks;
    activeReport().noPageNumber = saved_.noPageNumber;
    activeReport().refused = saved_.refused;
  }
  ActiveReportScope(const ActiveReportScope&) = delete;
  ActiveReportScope& operator=(const ActiveReportScope&) = delete;

 private:
  ActiveReport saved_;
};

// Whether the user, asked after Esc, stops the printout.
bool userStops(EscapeWatch& escape) {
  // The question comes only after Esc, and any answer but the second, "Tak", lets the printout go
  // on.
  return escape.escapePressed() && ask(pl("Wciśnięto klawisz ESC;Przerwać wydruk ?"), {"Nie", "Tak"}) == 2;
}

// POCZDR: paper first, then the device is the printer from row 0.
bool startPrintout(bool noPageNumber) {
  OutputPath& path = OutputPath::current();
  // The printer becomes the target only after the paper is accepted, so a refusal leaves the
  // screen as the target.
  path.console().setTarget(ConsoleDevice::Target::Screen);
  if (!askForPaper()) return false;
  showPrintStatus(!noPageNumber);
  path.console().setTarget(ConsoleDevice::Target::Printer);
  path.setPosition(0, 0);
  return true;
}

}  // namespace

// Text switches of another type count as empty. The four flags depend only on whether the variable
// is defined, whatever its value.
ReportSwitches ReportSwitches::fromPrivates() {
  ReportSwitches switches;
  const Value beforeLoop = variableValue("POCZWYDR");
  const Value skip = variableValue("SKIPWYDR");
  switches.beforeLoop = beforeLoop.isText() ? beforeLoop.str() : std::string();
  switches.skip = skip.isText() ? skip.str() : std::string();
  switches.ownPrint = variableValue("CZYM_DRUK");
  switches.ownPreview = variableValue("CZYM_PRZEG");
  switches.noEndLine = variableDefined("NIEDRUKKOM");
  switches.noPageNumber = variableDefined("CZYNRSTR");
  switches.ownSearch = variableDefined("SZUKEKR");
  switches.ownGroup = variableDefined("GR");
  return switches;
}

std::string suffixFromPrivates() {
  const Value zbs = variableValue("ZBS");
  // An empty text in ZBS still wins; NT is read only when ZBS is not text.
  if (zbs.isText()) return zbs.str();
  const Value nt = variableValue("NT");
  return nt.isText() ? nt.str() : std::string();
}

void runReport(const ReportRequest& request, bool preview,
               const std::function<void(const ReportRequest&)>& standard) {
  xbase::Routine routine(preview ? "EKRAN0" : "WYDRUK0");
  if (preview) {
    // The report's variables are declared before the start hook runs, so the suffix it leaves in
    // them can be read back below.
    ReportVariables::declarePreview(request.suffix);
  } else {
    ReportVariables::declarePrinted(request.suffix);
  }
  goToFirstRecord();
  // A cancelled report ends here, without ENDWYDR.
  if (startHookCancels()) return;
  // The start hook may name the report it prepared (NZ): its hooks run.
  ReportRequest started = request;
  // A suffix that is empty or not text leaves the requested one in force.
  if (const Value suffix = variableValue(report_variable::kSuffix); suffix.isText() && !suffix.str().empty()) {
    started.suffix = suffix.str();
    xbase::context().memvars.assign(report_variable::kSuffixCopy, suffix);
  }
  const Value& own = preview ? request.switches.ownPreview : request.switches.ownPrint;
  if (!own.isNil()) {
    // The caller's own routine gets only the report name and replaces the standard output
    // entirely; ENDWYDR still follows.
    runReportRoutine(own, request.name);
  } else {
    standard(started);
  }
  callIfDefined("ENDWYDR");
}

void printReport(const ReportRequest& request) {
  runReport(request, false,
            [](const ReportRequest& started) { printRecords(started, Value(), started.name); });
}

void printRecords(const ReportRequest& request, const Value& scope, std::string_view documentName) {
  CargoScope cargo;
  OutputPath& path = OutputPath::current();
  const ReportSwitches& switches = request.switches;
  // Paper refused at the very start prints nothing, not even the end line.
  if (!startPrintout(switches.noPageNumber)) return;
  path.clearFailure();
  const ReportHooks hooks(request.suffix);
  // Declared after the hooks it points to, so it is destroyed first and the shared pointer does
  // not outlive them.
  const ActiveReportScope active(hooks, switches.noPageNumber);
  if (!switches.beforeLoop.empty()) callIfDefined(switches.beforeLoop);
  startPrintDocument(documentName);
  hooks.setUp();
  hooks.pageHeader(Value(), Value(), Value());
  RecordScope records(scope);
  EscapeWatch escape;
  bool stopped = false;
  // A refusal of paper at a page break a hook asked for stops the loop as
  // one at the driver's own check does.
  const ActiveReport& state = activeReport();
  const auto stopsHere = [&] { return state.refused || !recoverRefusedWrite(); };
  while (records.inScope()) {
    // Checked before the record is counted, so a stop here leaves LP at the records already
    // handled.
    if (userStops(escape) || stopsHere()) {
      stopped = true;
      break;
    }
    // Counted before the page check, so a header at a break before the 41st record receives 41.
    ReportVariables::setRecords(ReportVariables::records() + 1);
    if (!checkPage()) {
      stopped = true;
      break;
    }
    hooks.line();
    if (!switches.skip.empty()) {
      // The routine must move to the next record itself; otherwise the loop meets the same record
      // again.
      callIfDefined(switches.skip);
    } else {
      records.next();
    }
  }
  path.flush();  // a refusal of the last lines is met while it can be answered
  // The page check comes last and only for a run not stopped: it makes room for the closing lines,
  // and a refusal there also makes the printout incomplete.
  const bool complete = !stopped && !stopsHere() && checkPage();
  if (complete) {
    if (!reportCargo().isNil()) hooks.end();
    callIfDefined("KONWYDR");
  }
  // Written after an interruption too, and before the document is ended so that it still belongs
  // to it.
  writeEndLine(complete, switches.noEndLine);
  endPrintDocument();
  path.console().setTarget(ConsoleDevice::Target::Screen);
}

// One line past the page length can never fit, so this breaks the page on every call except during
// an export.
bool startNewPage() { return checkPage(0, OutputPath::current().printer().pageLength + 1); }

bool checkPage(int extraLines, std::optional<int> line) {
  OutputPath& path = OutputPath::current();
  if (path.exporting()) return true;
  // With a page length of 60 and LW at 59, one extra line gives 60 and fits; two give 61 and start
  // a new page.
  if (line.value_or(ReportVariables::line()) + extraLines <= path.printer().pageLength) return true;
  // The page goes out at its end, so a write the device refuses is met
  // page by page, as the report objects meet it.
  ActiveReport& active = activeReport();
  path.flush();
  // A stop here comes before the new-page code and the counters, so LS and LW still describe the
  // old page.
  if (!recoverRefusedWrite()) {
    active.refused = true;
    return false;
  }
  // The printer object gets the code directly; on any other target the path takes it, and its
  // position is set by hand to row 1, the value LW gets below.
  if (PrinterObject* printer = path.printerObject(); printer && path.console().target() == ConsoleDevice::Target::Printer) {
    printer->perform(Token::at(kNewPage));
  } else {
    path.token(Token::at(kNewPage));
    path.setPosition(1, 0);
  }
  ReportVariables::setPage(ReportVariables::page() + 1);
  ReportVariables::setLine(1);
  if (!askForPaper()) {
    active.refused = true;
    return false;
  }
  showPrintStatus(!active.noPageNumber);
  const Value numbers[] = {Value(static_cast<double>(ReportVariables::records())), Value(ReportVariables::page()),
                           Value(ReportVariables::line())};
  if (active.hooks) {
    active.hooks->pageHeader(numbers[0], numbers[1], numbers[2]);
  } else {
    ReportHooks(suffixFromPrivates()).pageHeader(numbers[0], numbers[1], numbers[2]);
  }
  return true;
}

bool askForPaper() {
  if (OutputPath::current().printer().autoFeed) return true;
  // Leaving the question without choosing "Kontynuacja" counts as a refusal.
  return ask(pl("Proszę założyć papier na drukarkę"), {"Kontynuacja", "Rezygnacja"}) == 1;
}

void showPrintStatus(bool withPage) {
  std::string text = "Trwa wydruk - klawisz Esc przerywa drukowanie";
  if (withPage) text += ",  strona: " + std::to_string(ReportVariables::page());
  catalogue::showStatus(text);
}

bool printerReadyOrGiveUp() {
  const std::string& target = OutputPath::current().printer().target;
  // The queue is tested again after each "Kontynuacja", so the loop ends only when it is ready or
  // the user gives up.
  while (!native::printerReady(target)) {
    if (ask(pl("Proszę przygotować drukarkę"), {"Kontynuacja", "Rezygnacja"}) != 1) return false;
  }
  return true;
}

void writeEndLine(bool complete, bool noEndLine) {
  // LW is left as it was when the line is switched off.
  if (noEndLine) return;
  OutputPath& path = OutputPath::current();
  const int line = ReportVariables::line();
  // Read once, so the date and the time come from the same moment; an interrupted printout shows
  // only the time.
  const xbase::LocalNow now = xbase::localNow();
  std::string text = complete ? "KONIEC ZESTAWIENIA   DATA: " +
                                    xbase::formatDate(now.date, xbase::context().settings.dateFormat)
                              : std::string("***** WYDRUK PRZERWANY !!! *****");
  text += " GODZ:" + now.clockText() + pl("  WYKONAŁ: ") + session::UserSession::current().user.name;
  path.moveTo(line, 0);
  path.write(text);
  ReportVariables::setLine(line + 1);
}

}  // namespace gm::output
