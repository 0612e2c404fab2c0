#include "warehouse/reports/stock_cards/stock_report_layouts.h"

#include <limits>

#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/reports/current_row.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/stock_cards/stock_report_columns.h"

namespace gm::reports::stock_cards {

namespace {

using output::ReportVariables;
using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// A line that starts past any page: the page check then always breaks.
constexpr int kForcedBreak = std::numeric_limits<int>::max() / 2;

// Warehouse cards of these reports get a page per warehouse and its total.
bool pagePerWarehouse(const StockReportOptions& o) {
  return !o.productFile && (o.report == '1' || o.report == '3' || o.report == '4');
}

ColumnSetting settingFor(const StockReportOptions& o, bool screen) {
  ColumnSetting s;
  s.pictures = ReportPictures::forOutput(screen);
  s.indexWidth = sessionNumber("DL_S", 15);
  s.warehouseWidth = sessionNumber("DL_MG", 3);
  s.warehouseColumn = !o.productFile && !pagePerWarehouse(o);
  s.lineNumbers = o.report == '1' && !screen;
  s.valuesHidden = valuesHidden();
  if (screen) {
    s.nameWidth = 0;
    const int others = layoutOf(reportColumns(o, s)).width();
    s.nameWidth = std::max(8, 78 - others - 1);
  }
  return s;
}

// The sums of a report's columns kept in a public variable between hooks.
std::vector<double> sumsIn(std::string_view name, std::size_t count) {
  std::vector<double> sums(count, 0.0);
  const Value* kept = xbase::context().memvars.find(name);
  if (kept == nullptr || !kept->isArray()) return sums;
  const xbase::ValueList& items = kept->array();
  for (std::size_t i = 0; i < count && i < items.size(); ++i) sums[i] = items[i].numOr(0);
  return sums;
}

void keepSums(std::string_view name, const std::vector<double>& sums) {
  xbase::ValueList items;
  for (double sum : sums) items.emplace_back(sum);
  assignPublic(name, Value::makeArray(std::move(items)));
}

void printLine(const std::string& text) {
  output::OutputPath::current().moveTo(ReportVariables::line(), 0);
  output::OutputPath::current().write(text);
  ReportVariables::setLine(ReportVariables::line() + 1);
}

void printCells(const output::ColumnLayout& layout, const xbase::ValueList& cells) {
  output::OutputPath::current().moveTo(ReportVariables::line(), 0);
  output::OutputPath::current().write(layout.format(cells));
  ReportVariables::setLine(ReportVariables::line() + 1);
}

void printTotal(const std::vector<ReportColumn>& columns, const std::string& label, const char* sumsName,
                char rule, const ColumnSetting& s) {
  const output::ColumnLayout layout = layoutOf(columns);
  output::checkPage(2);
  printLine(std::string(static_cast<std::size_t>(layout.width()), rule));
  printCells(totalLayout(columns), totalCells(columns, label, sumsIn(sumsName, columns.size()), s));
}

void pageWidthAndTitles() {
  const StockReportOptions o = StockReportOptions::fromSession();
  const ColumnSetting s = settingFor(o, false);
  const std::vector<ReportColumn> columns = reportColumns(o, s);
  assignPublic("WYDLEN", Value(std::min(132, layoutOf(columns).width())));
  keepSums("BSUMR", std::vector<double>(columns.size(), 0.0));
  keepSums("BSUMM", std::vector<double>(columns.size(), 0.0));
  assignPublic("BLP", Value(0));
  // The warehouse of the first line: its change closes a warehouse.
  assignPublic("B_MAG", Value(currentRow<StockLineRow>().warehouse));
}

void pageHeader() {
  const StockReportOptions o = StockReportOptions::fromSession();
  const ColumnSetting s = settingFor(o, false);
  const std::vector<ReportColumn> columns = reportColumns(o, s);
  const int width = sessionNumber("WYDLEN", 80);
  output::writeStandardHeader(width, {reportTitle(o), secondTitle(o), ""});
  const std::string currency = text_rule::trimmed(sessionText("WALWYDR", sessionText("MKCWAL0")));
  for (const std::string& line : describe(o, currency, s.warehouseWidth, width)) printLine(line);
  xbase::ValueList heads;
  for (const ReportColumn& column : columns) heads.emplace_back(column.head);
  printCells(layoutOf(columns), heads);
  printLine(std::string(static_cast<std::size_t>(width), '-'));
}

std::string warehouseTotalLabel(const std::string& warehouse) {
  return "Razem magazyn " + warehouse + ":";
}

void addToSums(const char* name, const std::vector<ReportColumn>& columns, const StockLineRow& row) {
  std::vector<double> sums = sumsIn(name, columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].summed) sums[i] += figureOf(row, columns[i].figure);
  keepSums(name, sums);
}

void line() {
  const StockReportOptions o = StockReportOptions::fromSession();
  const ColumnSetting s = settingFor(o, false);
  const std::vector<ReportColumn> columns = reportColumns(o, s);
  const StockLineRow row = currentRow<StockLineRow>();
  if (pagePerWarehouse(o)) {
    const std::string previous = sessionText("B_MAG");
    if (previous != row.warehouse) {
      printTotal(columns, warehouseTotalLabel(previous), "BSUMM", '-', s);
      keepSums("BSUMM", std::vector<double>(columns.size(), 0.0));
      assignPublic("BLP", Value(0));
      assignPublic("B_MAG", Value(row.warehouse));
      output::checkPage(0, kForcedBreak);
    }
  }
  const int number = sessionNumber("BLP", 0) + 1;
  assignPublic("BLP", Value(number));
  printCells(layoutOf(columns), lineCells(columns, row, number, s));
  addToSums("BSUMR", columns, row);
  addToSums("BSUMM", columns, row);
}

void grandTotals() {
  if (ReportVariables::onScreen()) return;
  const StockReportOptions o = StockReportOptions::fromSession();
  const ColumnSetting s = settingFor(o, false);
  const std::vector<ReportColumn> columns = reportColumns(o, s);
  if (pagePerWarehouse(o) && !sessionText("B_MAG").empty())
    printTotal(columns, warehouseTotalLabel(sessionText("B_MAG")), "BSUMM", '-', s);
  printTotal(columns, pl("OGÓŁEM:"), "BSUMR", '=', s);
}

void screenHeader() {
  const StockReportOptions o = StockReportOptions::fromSession();
  const ColumnSetting s = settingFor(o, true);
  const std::vector<ReportColumn> columns = reportColumns(o, s);
  xbase::ValueList heads;
  for (const ReportColumn& column : columns) heads.emplace_back(column.head);
  const std::string title = screenTitle(o) + (o.productFile ? "-KP" : "-KM");
  drawScreenHeader(title, {layoutOf(columns).format(heads).joined()}, "");
}

void screenLine(int screenRow) {
  const StockReportOptions o = StockReportOptions::fromSession();
  const ColumnSetting s = settingFor(o, true);
  const std::vector<ReportColumn> columns = reportColumns(o, s);
  drawScreenLine(screenRow, layoutOf(columns).format(lineCells(columns, currentRow<StockLineRow>(), 0, s)).joined());
}

}  // namespace

void registerStockReportLayouts(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("WGLOKA", layoutHook<pageWidthAndTitles>, Reach::Program);
  table.add("WNAGKA", layoutHook<pageHeader>, Reach::Program);
  table.add("WLINKA", layoutHook<line>, Reach::Program);
  table.add("KONWYDKA", layoutHook<grandTotals>, Reach::Program);
  table.add("ENAGKA", layoutHook<screenHeader>, Reach::Program);
  table.add("ELINKA", rowLayoutHook<screenLine>, Reach::Program);
}

}  // namespace gm::reports::stock_cards
