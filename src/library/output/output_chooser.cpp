/*
 * Runs the loop behind every report output: build the menu, take a choice, carry it out, put
 * screen and printer back, and ask again. chooseOutput owns the loop and the state kept between
 * passes, while the helpers above it each handle one kind of output or one piece of saved state.
 * They communicate through the current OutputPath, whose printer record is replaced as printers
 * are chosen, so each pass sets the printer up again before the menu is built. A remembered device
 * choice skips the menu and ends the loop after one output.
 */
#include "library/output/output_chooser.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "library/output/file_exports.h"
#include "library/output/index_state.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/output/print_file_list.h"
#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/printer_session.h"
#include "library/output/report_options.h"
#include "library/output/report_state.h"
#include "library/output/report_table.h"
#include "library/output/screen_preview.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/native/print_file.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

using xbase::Value;

struct Entry {
  std::string text;
  int code = 0;
};

// Builds the list anew on each pass, so a print file written in the previous pass can make the
// print-file entry appear. Entries that need the right to print are tied to mayPrint; the screen
// and the print-file list are not.
std::vector<Entry> entries(const ChooserRequest& request) {
  const bool mayPrint = session::UserSession::current().mayPrint();
  const bool printer = mayPrint && !request.hidePrinter;
  std::vector<Entry> list;
  const auto add = [&list](bool shown, std::string text, int code) {
    if (shown) list.push_back({std::move(text), code});
  };
  add(!request.hideScreen, "Ekran", entry::kScreen);
  add(printer, "Drukarka", entry::kPrinter);
  add(mayPrint && !request.hideFile, pl("Zbiór"), entry::kFile);
  add(mayPrint && !request.hideXml, pl("Zbiór XML"), entry::kXml);
  add(mayPrint && !request.hideSpreadsheet, pl("Zbiór CSV"), entry::kCsv);
  add(printer, "Drukarki...", entry::kPrinters);
  add(printer, "Dostosowanie...", entry::kBinding);
  add(mayPrint && request.exportBlock.isBlock(),
      request.exportLabel.empty() ? std::string("Eksport") : request.exportLabel, entry::kCallerExport);
  add(!request.hidePrintFiles && !native::listFiles("", "*.PRN").empty(), pl("Obsługa zbiorów wydrukowych"),
      entry::kPrintFiles);
  return list;
}

bool offered(const std::vector<Entry>& list, int code) {
  return std::any_of(list.begin(), list.end(), [code](const Entry& e) { return e.code == code; });
}

// Only these codes are replayed from, or stored into, a caller's remembered choice; any other
// choice leaves the menu loop running.
bool remembersDevice(int code) { return code == entry::kPrinter || code == entry::kXml || code == entry::kCsv; }

// The menu: the chosen code, 0 for Esc.
int showMenu(const std::vector<Entry>& list, int previous) {
  std::vector<std::string> texts;
  int initial = 0;
  for (const Entry& e : list) {
    texts.push_back(e.text);
    // The size just after the push is the entry's 1-based position. A previous code that is not in
    // the list, such as the 0 of the first pass, leaves 0, and chooseFromList then highlights the
    // first item.
    if (e.code == previous) initial = static_cast<int>(texts.size());
  }
  const int chosen = chooseFromList("", texts, initial, OutputPath::current().printerName);
  return chosen > 0 ? list[static_cast<std::size_t>(chosen - 1)].code : 0;
}

void printOnPrinter(const ReportRequest& report, bool fixed) {
  // `fixed` means a printer was already settled by a binding, by the chooser or by the remembered
  // choice; otherwise the default is looked up, and 0 ends the output before anything is opened.
  if (!fixed && defaultOrChosenPrinter() == 0) return;
  // The report's name titles a printer's job; a PDF emulator opened here
  // asks where to write ("Wybór pliku PDF"), as only a form names its file.
  const bool pdf = OutputPath::current().printer().kind == PrinterKind::Pdf;
  if (!openPrinter(pdf ? std::string() : report.name)) return;
  OutputPath& path = OutputPath::current();
  path.printer().documentOpen = true;
  // Read before the report runs, so that a print file which was already set is not ended here by
  // mistake.
  const bool hadPrintFile = path.console().hasPrintFile();
  printReport(report);
  closePrinter();
  // A refused write sent the rest "Do zbioru": that file ends here.
  if (!hadPrintFile && path.console().hasPrintFile()) endOutputToFile();
}

void printIntoFile(const ReportRequest& report, const std::string& previousFile) {
  const PrinterRecord& record = OutputPath::current().printer();
  // A page printer gives the record its page size; a PDF emulator would
  // make a PDF of its own, and a text printer has nothing to give.
  if (record.kind == PrinterKind::Page && isInstalled(record) && printerKindAvailable() && openPrinter(report.name)) {
    closePrinter();
  }
  const std::optional<std::string> name = askPrintFileName();
  // Giving up the name returns before output is redirected, so there is nothing to put back.
  if (!name || !directOutputToFile(*name, false)) return;
  printReport(report);
  endOutputToFile();
  // The print file that was set when the pass began becomes the target again after the report's
  // own file has ended.
  if (!previousFile.empty()) directOutputToFile(previousFile, true);
}

// "Drukarki...": the printer chosen ("Wybór drukarki") or chosen and its
// settings changed ("Zmiana właściwości") stays current for the rest of
// the chooser; true when one was chosen.
bool choosePrinterForChooser() {
  const int answer = ask(OutputPath::current().printerName, {pl("Wybór drukarki"), pl("Zmiana właściwości")});
  // Answer 1 only chooses and answer 2 also opens the settings; on 0 the test stops early and
  // choosePrinter is not called.
  return answer > 0 && choosePrinter(true, false, answer == 2) > 0;
}

// Restores the filter text of the report's table when the chooser ends.
class FilterRestore {
 public:
  FilterRestore() : table_(currentReportTable()), filter_(table_ ? table_->filterText() : std::string()) {}
  ~FilterRestore() {
    // The kept pointer is followed only while it is still the current report table, so a table
    // that is no longer current is not touched. The filter is set again only when its text has
    // changed.
    if (table_ && currentReportTable() == table_ && table_->filterText() != filter_) table_->setFilter(filter_);
  }
  FilterRestore(const FilterRestore&) = delete;
  FilterRestore& operator=(const FilterRestore&) = delete;

 private:
  table::Table* table_;
  std::string filter_;
};

std::string innermostCaller() {
  const std::vector<xbase::CallFrame>& stack = xbase::context().callStack();
  for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame) {
    // Frames named WYDRUK are skipped so that the chooser's own name does not become part of the
    // identity; with no other frame the identity is the report name alone.
    if (frame->routine != "WYDRUK") return frame->routine;
  }
  return {};
}

}  // namespace

// Fills only the suffix, the switches and the hide flags. The report name, the identity and the
// export stay empty for the caller to set.
ChooserRequest ChooserRequest::fromPrivates() {
  ChooserRequest request;
  request.report.suffix = suffixFromPrivates();
  request.report.switches = ReportSwitches::fromPrivates();
  request.hideScreen = variableDefined("CZY_EKR");
  request.hidePrinter = variableDefined("CZY_DRUK");
  request.hideFile = variableDefined("CZY_ZB");
  request.hideXml = variableDefined("CZY_XML");
  request.hideSpreadsheet = variableDefined("CZY_EXCEL");
  request.hidePrintFiles = variableDefined("CZY_PRN");
  return request;
}

std::string reportIdentity(std::string_view reportName, std::string_view caller) {
  std::string identity = std::string(reportName) + std::string(caller);
  // The identity names a settings key: no path separators, no leading dot.
  std::replace(identity.begin(), identity.end(), '\\', '_');
  std::replace(identity.begin(), identity.end(), '/', '_');
  // Only the first character is checked for a dot: ".rap" becomes "_rap", while "a.rap" stays.
  // Texts that differ only in the kind of separator share an identity, as "A/B" and "A\B" both
  // become "A_B".
  if (!identity.empty() && identity.front() == '.') identity.front() = '_';
  return identity;
}

bool chooseOutput(const ChooserRequest& request) {
  // Worked out before the WYDRUK routine is entered below, while the call stack still ends with
  // the caller's frames.
  const std::string identity =
      request.identity.empty() ? reportIdentity(request.report.name, innermostCaller()) : request.identity;
  xbase::Routine routine("WYDRUK");
  table::SavedAreaState savedArea(xbase::context().extension<table::WorkAreas>());
  const FilterRestore savedFilter;
  console::Console* console = console::currentConsole();
  std::optional<console::SavedRegion> screen;
  if (console) screen = console->screen().save(console::Screen::kFull);
  OutputPath& path = OutputPath::current();
  ensurePrinterList();

  bool result = true;
  bool firstPass = true;
  int previous = 0;
  std::optional<PrinterRecord> chosenPrinter;  // by "Drukarki...", for the rest of the chooser
  for (;;) {
    const std::string previousFile = path.console().printFile();
    bool fixed = chosenPrinter.has_value();
    // An output puts the default printer back, so the printer chosen earlier must be applied again
    // on each pass. The report's binding is tried after it and therefore wins over it.
    if (chosenPrinter) useRecord(*chosenPrinter);
    if (usePrinterOfReport(identity)) fixed = true;
    const std::vector<Entry> list = entries(request);
    int code = 0;
    RememberedChoice* remembered = request.remembered;
    // A remembered device that is no longer offered, for instance because the right to print is
    // gone, falls back to the menu.
    if (remembered && remembersDevice(remembered->code) && offered(list, remembered->code)) {
      code = remembered->code;
      if (code == entry::kPrinter) {
        const Value& printer = remembered->printer;
        // The outcome replaces `fixed`, whatever the binding gave: a value that is neither number
        // nor text makes it false, and printOnPrinter then looks for the default printer.
        fixed = printer.isNumber() ? usePrinter(static_cast<int>(printer.num()))
                                   : printer.isText() && usePrinter(std::string_view(printer.str()));
      }
    } else {
      code = showMenu(list, previous);
    }
    if (code == 0) {
      // Any completed pass counts, even one that only chose a printer: Esc after "Drukarki..."
      // returns true.
      result = !firstPass;
      break;
    }
    switch (code) {
      case entry::kPrinter: printOnPrinter(request.report, fixed); break;
      case entry::kFile: printIntoFile(request.report, previousFile); break;
      case entry::kScreen: previewReport(request.report); break;
      case entry::kPrinters:
        // Kept as a copy, because the current record changes when the default printer comes back.
        if (choosePrinterForChooser()) chosenPrinter = path.printer();
        break;
      case entry::kBinding:
        if (bindPrinterToReport(identity) && !chosenPrinter) chosenPrinter = path.printer();
        break;
      // The code can only come from the menu, and entries() lists it only when exportBlock is a
      // block, so the block needs no second check.
      case entry::kCallerExport: request.exportBlock.block()->call({}); break;
      case entry::kPrintFiles: showPrintFiles("*.PRN"); break;
      case entry::kXml: exportReportToFile(request.report, FileExport::Xml); break;
      case entry::kCsv: exportReportToFile(request.report, FileExport::Csv); break;
      default: break;
    }
    // Leaves the loop after a single output; the common clean-up after the loop still runs. The
    // choice is stored whatever came of the output, as its result is not passed back here.
    if (remembered && remembersDevice(code)) {
      remembered->code = code;
      remembered->printer = Value(path.printer().target);
      break;
    }
    if (console && screen) console->screen().restore(*screen);
    restoreIndexState();
    path.printer().documentOpen = false;
    // Choosing or binding a printer is not an output, so the printer it made current stays for the
    // next menu.
    if (code != entry::kPrinters && code != entry::kBinding) useDefaultPrinter();
    previous = code;
    firstPass = false;
  }
  useDefaultPrinter();
  // The description set through JAKIFILTR lasts for one run of the chooser and must not show up in
  // the next report.
  ReportOptions::current().filterDescription.reset();
  if (console && screen) console->screen().restore(*screen);
  return result;
}

}  // namespace gm::output
