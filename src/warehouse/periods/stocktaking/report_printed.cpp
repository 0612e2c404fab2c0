// The printed reports 1 to 4 of a stocktaking (suffix "IW", width 132):
// differences, settlement, surpluses and shortages, as positions (three
// lines per row, a page per warehouse) or as sums (a line per warehouse),
// with the warehouse totals and "RAZEM" of the report - every total the sum
// of the values its lines show (report_values.h).
#include <array>

#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/report_support.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kWidth = 132;
// The amount columns stand 23 apart under headings 20 wide: one at 43 ends at 63, the next at 66
// ends at 86, then 109 and 132, the page width.
constexpr int kBookEnd = 63, kCountedEnd = 86, kSurplusEnd = 109, kShortageEnd = 132;

bool showsSurplus() { return reportState().report != 4; }
bool showsShortage() { return reportState().report != 3; }
bool lotValuation() { return documents::textValue("MKCKMCENA") == "R"; }

std::string title() {
  static const char* titles[] = {"ZESTAWIENIE RÓŻNIC INWENTARYZACYJNYCH", "ROZLICZENIE INWENTARYZACJI",
                                 "ZESTAWIENIE NADWYŻEK INWENTARYZACYJNYCH",
                                 "ZESTAWIENIE NIEDOBORÓW INWENTARYZACYJNYCH"};
  return polish(titles[std::clamp(reportState().report, 1, 4) - 1]);
}

void columnHeads(LineText& line, int bookCol) {
  line.at(bookCol, "   Stan wg kartoteki");
  line.at(bookCol + 23, "      Stan faktyczny");
  if (showsSurplus()) line.at(bookCol + 46, polish("     N A D W Y Ż K I"));
  if (showsShortage()) line.at(bookCol + 69, polish("   N I E D O B O R Y"));
}

// The quantities of a line of values, and the values on the next (empty when hidden).
void amountLines(const ReportValues& v, LineText& quantities, LineText& values) {
  quantities.endingAt(kBookEnd, quantityText1(v.book));
  quantities.endingAt(kCountedEnd, quantityText1(v.counted));
  // A difference of zero leaves its column blank rather than printing 0.
  if (showsSurplus() && v.surplus > 0) quantities.endingAt(kSurplusEnd, quantityText1(v.surplus));
  if (showsShortage() && v.shortage > 0) quantities.endingAt(kShortageEnd, quantityText1(v.shortage));
  // The line of values then stays empty, but the callers still print it, so a record keeps its
  // three lines.
  if (cards::pricesHidden()) return;
  values.endingAt(kBookEnd, valueText1(v.bookValue));
  values.endingAt(kCountedEnd, valueText1(v.countedValue));
  if (showsSurplus() && v.surplus > 0) values.endingAt(kSurplusEnd, valueText1(v.surplusValue));
  if (showsShortage() && v.shortage > 0) values.endingAt(kShortageEnd, valueText1(v.shortageValue));
}

// Prints one total as a line of quantities and a line of values. In sums form this is the
// warehouse's own line, so the label moves to the left margin and the code to 27, under the
// Magazyn heading.
void totalLines(const char* label, const std::string& warehouse, const ReportValues& v) {
  output::checkPage(8);
  StocktakingReportState& s = reportState();
  if (!s.sums) printLine(std::string(20, ' ') + std::string(112, '-'));
  LineText quantities, values;
  quantities.at(s.sums ? 1 : 20, label);
  quantities.at(s.sums ? 30 - 3 : 35, warehouse);
  ReportValues shown = v;
  if (!showsSurplus()) shown.surplus = 0;
  if (!showsShortage()) shown.shortage = 0;
  amountLines(shown, quantities, values);
  printLine(quantities.text());
  printLine(values.text());
}

// IWSUMM: the totals of the warehouse in hand, rolled into the report's.
void closeWarehouse() {
  // Printing comes first, then the roll-up, then the clearing; clearing earlier would lose the
  // warehouse from the report's total.
  StocktakingReportState& s = reportState();
  totalLines("RAZEM MAG. ", s.warehouse, s.warehouseSums);
  s.reportSums += s.warehouseSums;
  s.warehouseSums = {};
}

void pageHeader() {
  StocktakingReportState& s = reportState();
  output::writeStandardHeader(kWidth, {title(), s.sums ? "SUMY" : "POZYCJE",
                                       s.perLot ? "WG SPECYFIKACJI DOSTAW" : ""});
  const int index = indexWidth();
  if (!s.sums) {
    printLine(" NR REMANENTU:" + catalogue::trimmed(documents::textValue("NRREM")));
    printLine(" " + warehouseHeading(currentReportLine().warehouse));
    std::string dashes;
    for (int i = 0; i < 22; ++i) dashes += "- ";
    printLine(dashes);
    LineText heads;
    heads.at(3, "LP");
    heads.at(6, "Indeks");
    heads.at(7 + index, "J.M.");
    heads.at(17 + index, "Nazwa");
    columnHeads(heads, 43);
    printLine(heads.text());
    LineText second;
    second.at(0, std::string(42, '-'));
    // The caption takes the last four of the 42 places, 38 to 41, so it ends where printRow ends
    // the price.
    if (!lotValuation()) second.at(38, "Cena");
    for (int col : {50, 73}) second.at(col, polish("Ilość/Wartość"));
    if (showsSurplus()) second.at(96, polish("Ilość/Wartość"));
    if (showsShortage()) second.at(119, polish("Ilość/Wartość"));
    printLine(second.text());
  } else {
    printLine("");
    LineText heads;
    heads.at(30 - 3, "Magazyn");
    columnHeads(heads, 43);
    printLine(heads.text());
    LineText second;
    for (int col : {43, 66}) second.at(col, polish("       Ilość/Wartość"));
    if (showsSurplus()) second.at(89, polish("       Ilość/Wartość"));
    if (showsShortage()) second.at(112, polish("       Ilość/Wartość"));
    printLine(second.text());
  }
  printLine(std::string(kWidth, '='));
}

// Adds the current record to its warehouse's totals and, in positions form, prints it as three
// lines. A change of warehouse closes the previous one before the new amounts are added, so they
// cannot fall into the wrong total.
void printRow() {
  StocktakingReportState& s = reportState();
  const ReportLine line = currentReportLine();
  if (!s.warehouse.empty() && line.warehouse != s.warehouse) {
    closeWarehouse();
    s.warehouse = line.warehouse;
    // No page holds 1000 lines, so this request forces a new page for the new warehouse.
    if (!s.sums) output::checkPage(1000);
  }
  s.warehouse = line.warehouse;
  const ReportValues v = valuesOf(line);
  s.warehouseSums += v;
  // In sums form the warehouse's line comes from closeWarehouse, so a record just adds to the
  // totals.
  if (s.sums) return;
  // The three lines of a record are asked for together so that a page break does not split them.
  output::checkPage(3);
  ++s.entry;
  const int index = indexWidth();
  char number[16];
  std::snprintf(number, sizeof number, "%5d", s.entry);
  LineText first;
  first.at(0, number);
  first.at(6, line.index);
  first.at(7 + index, line.unit);
  // Names are cut to 40 characters: the first starts at 14 + index and the second exactly 40
  // further on, at 54 + index, so a longer first name would reach into the second.
  first.at(14 + index, line.name.substr(0, std::min<std::size_t>(40, line.name.size())));
  first.at(54 + index, line.secondName.substr(0, std::min<std::size_t>(40, line.secondName.size())));
  printLine(first.text());
  LineText quantities, values;
  // The price ends at 42, just left of the book column's heading at 43.
  if (!lotValuation() && !cards::pricesHidden()) quantities.endingAt(42, priceText1(line.row.price));
  amountLines(v, quantities, values);
  printLine(quantities.text());
  printLine(values.text());
}

void endOfReport() {
  StocktakingReportState& s = reportState();
  // The last warehouse has no change after it to close it, and must be rolled in before the
  // report's total is printed.
  if (!s.warehouse.empty()) closeWarehouse();
  totalLines("RAZEM", "", s.reportSums);
  printLine("");
}

}  // namespace

void registerPrintedReportHooks(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("WGLOIW", [](Args&) {
    StocktakingReportState& s = reportState();
    s.warehouseSums = s.reportSums = {};
    // Starting from the current record's warehouse, printRow sees no change on the first row and
    // opens no extra page.
    s.warehouse = currentReportLine().warehouse;
    s.entry = 0;
    output::setReportCargo(Value("IW"));  // so that the driver ends the report with WKONIW
    return Value();
  }, Reach::Program);
  table.add("WNAGIW", [](Args&) {
    pageHeader();
    return Value();
  }, Reach::Program);
  table.add("WLINIW", [](Args&) {
    printRow();
    return Value();
  }, Reach::Program);
  table.add("WKONIW", [](Args&) {
    endOfReport();
    return Value();
  }, Reach::Program);
}

}  // namespace gm::stocktaking
