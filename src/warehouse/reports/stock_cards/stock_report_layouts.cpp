#include "warehouse/reports/stock_cards/stock_report_layouts.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_path.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/output/screen_preview.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date_helpers.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/stock_cards/stock_report_columns.h"
#include "warehouse/reports/stock_cards/year_turnover_row.h"

namespace gm::reports::stock_cards {

namespace {

using output::ReportVariables;
using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// A line that starts past any page: the page check then always breaks.
constexpr int kForcedBreak = std::numeric_limits<int>::max() / 2;

// Warehouse cards of these reports get a page per warehouse and its total.
bool pagePerWarehouse(const StockReportOptions& o) {
  if (o.productFile) return false;
  return (o.report == '1' && (o.variant == '3' || o.variant == '4')) || o.report == '2' || o.report == '3' ||
         o.report == '4';
}

bool stockTotalOnly(const StockReportOptions& o) { return o.report == '1' && o.variant == '1'; }

// The year's turnover: a card with its months under it, on the screen in
// one block.
bool monthsInOneBlock(const StockReportOptions& o) { return o.report == 'C'; }
constexpr int kMonthBlockRows = 16;

// The printed reports whose name may be whole: with its second line (the
// price list's whole name is on its line).
bool namesInFull(const StockReportOptions& o) {
  if (o.report == '1') return o.variant == '3';
  return std::string_view("67BCF").find(o.report) == std::string_view::npos;
}

int widestRow(const StockReportOptions& o, const ColumnSetting& s) {
  int width = layoutOf(detailColumns(o, s)).width();
  for (const std::vector<ReportColumn>& row : columnRows(reportColumns(o, s))) width = std::max(width, layoutOf(row).width());
  return width;
}

constexpr int kWidest = 132;

// Report 7 beyond 132 columns takes the narrow pictures of the screen: for
// the prices, then the quantities, then the values; wider still, it says
// so.
void narrowToPage(const StockReportOptions& o, ColumnSetting& s) {
  const ReportPictures narrow = ReportPictures::forOutput(true);
  ReportPictures& p = s.pictures;
  if (widestRow(o, s) > kWidest) std::tie(p.price, p.priceWidth) = std::tie(narrow.price, narrow.priceWidth);
  if (widestRow(o, s) > kWidest) std::tie(p.quantity, p.quantityWidth) = std::tie(narrow.quantity, narrow.quantityWidth);
  if (widestRow(o, s) > kWidest) std::tie(p.value, p.valueWidth) = std::tie(narrow.value, narrow.valueWidth);
  if (widestRow(o, s) > kWidest) catalogue::ask(pl("Wydruk szerszy niż 132!"), {});
}

ColumnSetting settingFor(const StockReportOptions& o, bool screen) {
  ColumnSetting s;
  s.pictures = ReportPictures::forOutput(screen);
  s.indexWidth = sessionNumber("DL_S", 15);
  s.warehouseWidth = sessionNumber("DL_MG", 3);
  // report 7 heads each warehouse's cards instead
  s.warehouseColumn = !o.productFile && !pagePerWarehouse(o) && o.report != '1' && o.report != '7' &&
                      (o.report != '5' || o.variant == '4');
  s.lineNumbers = o.report == '1' && o.variant == '3' && !screen;
  s.valuesHidden = cards::pricesHidden();
  s.screen = screen;
  if (o.report == '7' && !screen) narrowToPage(o, s);
  // the other printed reports keep within the page by the product's name,
  // but for the two whose page is wider by design (A, F)
  constexpr int kNarrowestName = 12;
  if (std::string_view("7AF").find(o.report) == std::string_view::npos && !screen)
    s.nameWidth = std::max(kNarrowestName, s.nameWidth - std::max(0, widestRow(o, s) - kWidest));
  if (screen) {
    s.nameWidth = 0;
    int others = 0;
    for (const std::vector<ReportColumn>& row : columnRows(reportColumns(o, s)))
      if (std::any_of(row.begin(), row.end(), [](const ReportColumn& c) { return c.cell == Cell::Name; }))
        others = layoutOf(row).width();
    s.nameWidth = std::max(8, 78 - others - 1);
  }
  return s;
}

table::Table& currentTable() { return *xbase::context().extension<table::WorkAreas>().currentTable(); }

// The sums of each row of the lines, column by column.
using RowSums = std::vector<std::vector<double>>;

// What the hooks of one report share, read once: the options, the columns
// and the reader of the work table's rows; for the print also the totals,
// summed as the lines print so that they always equal them, the running
// line number and the warehouse of the last line.
struct PreparedReport {
  PreparedReport(bool screen, const table::Table& work)
      : options(StockReportOptions::fromSession()),
        setting(settingFor(options, screen)),
        lineRows(columnRows(reportColumns(options, setting))),
        details(detailColumns(options, setting)),
        detailLayout(layoutOf(details)),
        width(details.empty() ? 0 : detailLayout.width()),
        rows(work.layout()),
        cardsWithMonths(work.layout()) {
    for (const std::vector<ReportColumn>& row : lineRows) {
      layouts.push_back(layoutOf(row));
      width = std::max(width, layouts.back().width());
      reportSums.emplace_back(row.size(), 0.0);
    }
    warehouseSums = reportSums;
  }

  StockReportOptions options;
  ColumnSetting setting;
  // The columns of each row of a line.
  std::vector<std::vector<ReportColumn>> lineRows;
  std::vector<output::ColumnLayout> layouts;
  // The columns of the detail lines (kind "P").
  std::vector<ReportColumn> details;
  output::ColumnLayout detailLayout;
  int width = 0;
  catalogue::RecordMap<StockLineRow> rows;
  // the year's turnover: a card with its months a record
  catalogue::RecordMap<YearTurnoverRow> cardsWithMonths;
  RowSums reportSums, warehouseSums;
  int lineNumber = 0;
  std::string warehouse;
  std::optional<std::string> headedWarehouse;  // the warehouse an export last headed

  StockLineRow row() const {
    table::Table& table = currentTable();
    return table.eof() ? StockLineRow{} : rows.read(table);
  }
  YearTurnoverRow cardWithMonths() const {
    table::Table& table = currentTable();
    return table.eof() ? YearTurnoverRow{} : cardsWithMonths.read(table);
  }
};

// The session's prepared print and preview, from the first hook of a
// report to its end (forgetStockLayouts).
struct StockLayouts {
  explicit StockLayouts(xbase::Context&) {}
  std::optional<PreparedReport> print, screen;
};

StockLayouts& layouts() { return xbase::context().extension<StockLayouts>(); }

PreparedReport& printed() {
  std::optional<PreparedReport>& print = layouts().print;
  if (!print) print.emplace(false, currentTable());
  return *print;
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

// A rule and the sums of the rows that have any: beside the label on one
// row, or under it, each beside its row's caption.
void printTotal(const PreparedReport& r, const std::string& label, const RowSums& sums, char rule) {
  std::vector<std::size_t> summed;
  for (std::size_t i = 0; i < r.lineRows.size(); ++i)
    if (anySummed(r.lineRows[i])) summed.push_back(i);
  if (summed.empty()) return;
  // a label wider than the room before the sums takes a line of its own
  const int room = totalLayout(r.lineRows[summed.front()]).columns().front().width;
  const bool captioned = summed.size() > 1 || static_cast<int>(label.size()) > room;
  output::checkPage(static_cast<int>(summed.size()) + (captioned ? 2 : 1));
  printLine(std::string(static_cast<std::size_t>(r.width), rule));
  if (captioned) printLine(label);
  for (std::size_t i : summed) {
    const std::vector<ReportColumn>& columns = r.lineRows[i];
    printCells(totalLayout(columns), totalCells(columns, captioned ? captionOf(columns) : label, sums[i], r.setting));
  }
}

void clear(RowSums& sums) {
  for (std::vector<double>& row : sums) std::fill(row.begin(), row.end(), 0.0);
}

std::array<std::string, 3> titlesOf(const StockReportOptions& o) {
  return {reportTitle(o), secondTitle(o), thirdTitle(o)};
}

void pageWidthAndTitles() {
  layouts().print.reset();
  PreparedReport& r = printed();
  int width = stockTotalOnly(r.options) ? 70 : r.width;
  // the rotation's page holds a whole name beside the index
  if (r.options.report == 'D') width = std::max(width, 81 + r.setting.indexWidth + r.setting.warehouseWidth + 3);
  // and every page shows its titles whole
  width = std::max(width, output::standardHeaderWidth(titlesOf(r.options)));
  assignPublic("WYDLEN", Value(std::min(132, width)));
  // The warehouse of the first line: its change closes a warehouse.
  r.warehouse = r.row().warehouse;
}

// The heads of the columns and, when any has one, the row under them.
void printHeads(const output::ColumnLayout& layout, const std::vector<ReportColumn>& columns) {
  xbase::ValueList heads, subHeads;
  for (const ReportColumn& column : columns) {
    heads.emplace_back(column.head);
    subHeads.emplace_back(column.subHead);
  }
  printCells(layout, heads);
  if (anySubHead(columns)) printCells(layout, subHeads);
}

void pageHeader() {
  const PreparedReport& r = printed();
  const int width = sessionNumber("WYDLEN", 80);
  output::writeStandardHeader(width, titlesOf(r.options));
  for (const std::string& line : describe(r.options, currencyOfReport(), r.setting.warehouseWidth, width))
    printLine(line);
  if (stockTotalOnly(r.options)) return;
  for (std::size_t i = 0; i < r.lineRows.size(); ++i)
    if (anyHead(r.lineRows[i])) printHeads(r.layouts[i], r.lineRows[i]);
  if (anyHead(r.details)) {
    printLine(std::string(static_cast<std::size_t>(width), '-'));
    printHeads(r.detailLayout, r.details);
  }
  printLine(std::string(static_cast<std::size_t>(width), '-'));
}

std::string warehouseTotalLabel(const std::string& warehouse) { return "Razem magazyn " + warehouse + ":"; }

void addTo(RowSums& sums, const PreparedReport& r, const StockLineRow& row) {
  for (std::size_t k = 0; k < r.lineRows.size(); ++k)
    for (std::size_t i = 0; i < r.lineRows[k].size(); ++i)
      if (r.lineRows[k][i].summed) sums[k][i] += figureOf(row, r.lineRows[k][i].figure);
}

// Report 1 variant 1: the value and the quantity of the whole stock.
void printStockTotal(const PreparedReport& r, const StockLineRow& row) {
  const ReportPictures& p = r.setting.pictures;
  const std::string valueLine =
      stockTotalLabel(r.options.stockKind) + valueCell(row.value, p, r.setting.valuesHidden).str();
  printLine(valueLine);
  // The quantity ends under the value.
  const std::string label = pl("Stan ogółem: ");
  const int room = static_cast<int>(valueLine.size() - label.size());
  printLine(label + pictured(row.quantity, p.quantity, std::max(room, p.quantityWidth)));
}

// A spreadsheet export of a warehouse-card report heads each warehouse's
// lines with its code and name.
bool warehouseHeads(const StockReportOptions& o) {
  if (o.productFile || output::OutputPath::current().exportSink() == nullptr) return false;
  switch (o.report) {
    case '1': return o.variant >= '3';
    case '3': case '4': case 'B': case 'C': case 'E': case 'F': return true;
    default: return false;
  }
}

void printWarehouseHead(const std::string& warehouse) {
  const output::ColumnLayout single({{45, false}});
  std::string head = "Mag.:" + warehouse;
  if (const std::string name = warehouseName(warehouse); !name.empty()) head += " " + name;
  printCells(single, {Value(head)});
  printCells(single, {Value(std::string(45, '='))});
}

// A rule line ("-" or "=") between groups: of index groups (its mark in
// the index) or of any report (its kind).
std::optional<char> ruleOf(const PreparedReport& r, const StockLineRow& row) {
  const std::string mark = r.options.indexGroups() ? text_rule::trimmed(row.index) : row.kind;
  if (mark == "-" || mark == "=") return mark[0];
  return std::nullopt;
}

// The sums a group's total line holds, under the summed columns.
RowSums sumsOf(const PreparedReport& r, const StockLineRow& row) {
  RowSums sums = r.reportSums;
  clear(sums);
  addTo(sums, r, row);
  return sums;
}

// The product's second name line under its name, when the whole name is
// chosen.
void printSecondName(const PreparedReport& r, const StockLineRow& row) {
  if (!r.options.wholeName || text_rule::trimmed(row.secondName).empty()) return;
  for (std::size_t i = 0; i < r.lineRows.size(); ++i) {
    const std::vector<ReportColumn>& columns = r.lineRows[i];
    if (std::none_of(columns.begin(), columns.end(), [](const ReportColumn& c) { return c.cell == Cell::Name; }))
      continue;
    xbase::ValueList cells;
    for (const ReportColumn& column : columns)
      cells.emplace_back(column.cell == Cell::Name ? text_rule::trimmed(row.secondName) : std::string());
    return printCells(r.layouts[i], cells);
  }
}

// The lines that are not the report's own: rules, heads, details and group
// totals; false for the report's own line.
bool printedAsOther(const PreparedReport& r, const StockLineRow& row) {
  if (const std::optional<char> rule = ruleOf(r, row)) {
    output::checkPage(1);
    printLine(std::string(static_cast<std::size_t>(r.width), *rule));
  } else if (row.kind == "H") {
    output::checkPage(1);
    printCells(output::ColumnLayout({{r.width, false}}), {Value(row.name)});
  } else if (row.kind == "P") {
    output::checkPage(1);
    printCells(r.detailLayout, lineCells(r.details, row, 0, r.setting));
  } else if (row.kind == "T") {
    printTotal(r, text_rule::trimmed(row.name), sumsOf(r, row), '-');
  } else {
    return false;
  }
  return true;
}

void line() {
  PreparedReport& r = printed();
  const StockLineRow row = r.row();
  if (stockTotalOnly(r.options)) return printStockTotal(r, row);
  if (printedAsOther(r, row)) return;
  if (r.options.totalsOnly) {  // counted, not printed
    addTo(r.reportSums, r, row);
    return;
  }
  if (pagePerWarehouse(r.options) && r.warehouse != row.warehouse) {
    printTotal(r, warehouseTotalLabel(r.warehouse), r.warehouseSums, '-');
    clear(r.warehouseSums);
    r.lineNumber = 0;
    r.warehouse = row.warehouse;
    output::checkPage(0, kForcedBreak);
  }
  if (warehouseHeads(r.options) && r.headedWarehouse != row.warehouse) {
    printWarehouseHead(row.warehouse);
    r.headedWarehouse = row.warehouse;
  }
  ++r.lineNumber;
  if (r.lineRows.size() > 1) output::checkPage(static_cast<int>(r.lineRows.size()));
  for (std::size_t i = 0; i < r.lineRows.size(); ++i) {
    const xbase::ValueList cells = lineCells(r.lineRows[i], row, r.lineNumber, r.setting);
    // a row with nothing to show is left out
    if (std::any_of(cells.begin(), cells.end(), [](const Value& c) { return !catalogue::trimmed(c.str()).empty(); }))
      printCells(r.layouts[i], cells);
  }
  if (namesInFull(r.options)) printSecondName(r, row);
  addTo(r.reportSums, r, row);
  addTo(r.warehouseSums, r, row);
  if (monthsInOneBlock(r.options)) {
    forEachMonthLine(r.cardWithMonths(), [&](const StockLineRow& month) {
      output::checkPage(1);
      printCells(r.detailLayout, lineCells(r.details, month, 0, r.setting));
    });
  }
}

void grandTotals() {
  if (ReportVariables::onScreen() || !layouts().print) return;
  const PreparedReport& r = *layouts().print;
  if (r.options.report == 'Z') {
    // the protocol is signed
    for (const char* text : {"", "sporządził(a):", "....................", "pieczątka i podpis", ""}) printLine(pl(text));
  } else if (stockTotalOnly(r.options) || r.options.summedWhole()) {
    printLine(pl("KONIEC ZESTAWIENIA   DATA: ") + xbase::dateText(Value(xbase::today()), "dd.mm.yyyy") +
              " GODZ:" + xbase::localNow().clockText());
  } else {
    if (pagePerWarehouse(r.options) && r.lineNumber > 0)
      printTotal(r, warehouseTotalLabel(r.warehouse), r.warehouseSums, '-');
    // the month's turnover closes its warehouses and the whole alike
    printTotal(r, grandTotalLabel(r.options), r.reportSums, r.options.report == '7' ? '-' : '=');
  }
  layouts().print.reset();
}

PreparedReport& previewed() {
  std::optional<PreparedReport>& screen = layouts().screen;
  if (!screen) screen.emplace(true, currentTable());
  return *screen;
}

// The summary under the preview's lines when the form asked for it: the
// value of the stock per warehouse or per index, the quantity and value of
// the goods without movement; empty otherwise.
std::string screenSummary(const PreparedReport& r) {
  const StockReportOptions& o = r.options;
  const bool perWarehouse = o.report == '1' && o.variant == '2', perIndex = o.report == '1' && o.variant == '3';
  if (!sessionFlag("E_PODSUM") || !(perWarehouse || perIndex || o.report == '2')) return {};
  double quantity = 0, value = 0;
  table::Table& work = currentTable();
  const cards::KeptPosition kept(work);
  for (work.first(); !work.eof(); work.next()) {
    const StockLineRow row = r.rows.read(work);
    quantity += row.quantity;
    value += row.value;
  }
  const ReportPictures& p = r.setting.pictures;
  const std::string valueText = catalogue::trimmed(valueCell(value, p, r.setting.valuesHidden).str());
  if (o.report == '2') return "RAZEM " + catalogue::trimmed(pictured(quantity, p.quantity, p.quantityWidth)) + " " + valueText;
  return pl(perWarehouse ? "Ogółem: " : "Wartość ogółem ") + valueText;
}

void screenHeader() {
  layouts().screen.reset();
  const PreparedReport& r = previewed();
  std::vector<std::string> headLines;
  const auto addHeads = [&](const output::ColumnLayout& layout, const std::vector<ReportColumn>& columns) {
    xbase::ValueList heads, subHeads;
    for (const ReportColumn& column : columns) {
      heads.emplace_back(column.head);
      subHeads.emplace_back(column.subHead);
    }
    if (anyHead(columns)) headLines.push_back(layout.format(heads).joined());
    if (anySubHead(columns)) headLines.push_back(layout.format(subHeads).joined());
  };
  for (std::size_t i = 0; i < r.lineRows.size(); ++i) addHeads(r.layouts[i], r.lineRows[i]);
  addHeads(r.detailLayout, r.details);
  if (headLines.size() > 1 || r.lineRows.size() > 1) {
    // the lines start under the heads, each taking its rows
    const int rowsPerLine = static_cast<int>(r.lineRows.size());
    const int firstRow = 4 + static_cast<int>(headLines.size());
    ReportVariables::setNumber("AILL", rowsPerLine);
    ReportVariables::setNumber("APOCZ", firstRow);
    ReportVariables::setNumber("AILR", (ReportVariables::number("DL", 22) - firstRow + 1) / rowsPerLine);
  }
  if (monthsInOneBlock(r.options)) {
    // a card a screen, moved by a card at a time: the preview walks the
    // cards, each drawn with its months under it
    ReportVariables::setNumber("AILL", kMonthBlockRows);
    ReportVariables::setNumber("AILR", 1);
    output::switchOffPreviewEntry(output::PreviewEntry::NextScreen);
    output::switchOffPreviewEntry(output::PreviewEntry::PreviousScreen);
  }
  // the preview groups nothing, and seeks nothing in an order by name or
  // in lines that are no cards
  output::switchOffPreviewEntry(output::PreviewEntry::Group);
  const StockReportOptions& o = r.options;
  if (text_rule::trimmed(sessionText("WSORT")) == "2" || (o.report == '1' && o.variant == '2') || o.indexGroups())
    output::switchOffPreviewEntry(output::PreviewEntry::Search);
  const std::string title = screenTitle(r.options) + (r.options.productFile ? "-KP" : "-KM");
  // the reserved stock, the stock at a month's end and the locations or margins name no currency
  drawScreenHeader(title, headLines, screenSummary(r), std::string_view("89A").find(o.report) == std::string_view::npos);
}

// The card's month lines drawn under it, as many as the block holds.
void drawMonths(const PreparedReport& r, int screenRow) {
  int row = screenRow;
  forEachMonthLine(r.cardWithMonths(), [&](const StockLineRow& month) {
    if (++row - screenRow < kMonthBlockRows)
      drawScreenLine(row, r.detailLayout.format(lineCells(r.details, month, 0, r.setting)).joined());
  });
}

void screenLine(int screenRow) {
  const PreparedReport& r = previewed();
  const StockLineRow row = r.row();
  if (monthsInOneBlock(r.options)) drawMonths(r, screenRow);
  if (const std::optional<char> rule = ruleOf(r, row)) return drawScreenLine(screenRow, std::string(78, *rule));
  if (row.kind == "H") return drawScreenLine(screenRow, row.name);
  if (row.kind == "P") return drawScreenLine(screenRow, r.detailLayout.format(lineCells(r.details, row, 0, r.setting)).joined());
  for (std::size_t i = 0; i < r.lineRows.size(); ++i)
    drawScreenLine(screenRow + static_cast<int>(i), r.layouts[i].format(lineCells(r.lineRows[i], row, 0, r.setting)).joined());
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

void forgetStockLayouts() {
  if (StockLayouts* kept = xbase::context().findExtension<StockLayouts>()) {
    kept->print.reset();
    kept->screen.reset();
  }
}

}  // namespace gm::reports::stock_cards
