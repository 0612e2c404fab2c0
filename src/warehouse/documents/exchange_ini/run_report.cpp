/*
 * Asks whether a run's report is wanted and, if so, hands the output chooser two blocks, one that
 * prints the lines and one that browses them on screen. Both read the same report, so paper and
 * screen show the same lines.
 */
#include "warehouse/documents/exchange_ini/run_report.h"

#include <span>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_chooser.h"
#include "library/output/report_object.h"
#include "library/screen/array_list.h"
#include "platform/console/console.h"
#include "platform/xbase/context.h"
#include "platform/xbase/native_block.h"

namespace gm::documents {
namespace {

using xbase::Value;

constexpr int kLineWidth = 80;

bool printLines(const RunReport& report) {
  // Called with the number of the line to print; a call without a number adds nothing.
  output::ReportObject object([&](output::ReportObject& self, std::optional<std::size_t> item) {
    if (item) self.addLine(report.lines[*item]);
  });
  object.name = "RAPORT";
  // Titles are numbered from 1, so titles[0] becomes title 1; empty ones are left out.
  for (std::size_t n = 0; n < report.titles.size(); ++n)
    if (!report.titles[n].empty()) object.setTitle(static_cast<int>(n) + 1, report.titles[n]);
  if (!report.columnLine.empty()) object.addPageHeader(catalogue::padded(report.columnLine, kLineWidth));
  return object.execute(report.lines.size());
}

// The lines on screen: the title on row 3, the column line on row 4.
void showLines(const RunReport& report) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  std::vector<Value> rows;
  // Each line becomes an array of one element, as the list shows column 1 of each row.
  for (const std::string& line : report.lines) rows.push_back(Value::makeArray({Value(line)}));
  screen::ArrayListOptions options;
  options.rect = console::Rect{3, 0, 23, 79};
  options.titles.title = report.titles[0];
  options.titles.header = {report.columnLine};
  options.columns = {{"", Value(1.0), "", false, kLineWidth - 2}};
  screen::browseArray(*console, Value::makeArray(std::move(rows)), options);
}

}  // namespace

void offerRunReport(const RunReport& report) {
  // Answers are numbered from 1: anything but "TAK" ends here, Esc included.
  if (catalogue::ask(catalogue::polish("Czy drukować raport?"), {"TAK", "NIE"}) != 1) return;
  // Not a report of the register the run was started from: its report
  // hooks stay out of it.
  const xbase::Routine routine("RAPORT");
  xbase::context().memvars.declarePrivate("NT", Value(""));
  output::ChooserRequest request;
  request.report.name = "RAPORT";
  request.report.switches.noEndLine = true;
  // Both blocks hold the report by reference, so they may run only while this call lasts; a
  // request kept for later would outlive the report.
  request.report.switches.ownPrint = Value(xbase::nativeBlock([&report](std::span<Value>) {
    printLines(report);
    return Value();
  }));
  request.report.switches.ownPreview = Value(xbase::nativeBlock([&report](std::span<Value>) {
    showLines(report);
    return Value();
  }));
  output::chooseOutput(request);
}

}  // namespace gm::documents
