/*
 * Turns the row the current work area stands on into one ReportLine, whichever of the two row
 * layouts it has, completes it from the product table and works out its values and printed texts.
 * A report passes the result of currentReportLine() to valuesOf(). Both branch on
 * reportState().perLot, so that flag must match the current table before the first row is read.
 * Product and lot lookups run under a saved area state, so the caller's walk through its rows goes
 * on where it was.
 */
#include "warehouse/periods/stocktaking/report_support.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/output_path.h"
#include "library/output/report_state.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

namespace {

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// The session's picture wins and the fallback serves when it is empty; a value that cannot be
// formatted gives an empty text.
std::string pictured(double v, const char* picture, const char* fallback) {
  std::string p = documents::textValue(picture);
  if (p.empty()) p = fallback;
  return xbase::transform(xbase::Value(v), p).value_or("");
}

// A product that is not found leaves the names and units blank and the level prices at 0, so the
// row is still reported.
void readProduct(ReportLine& line) {
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  if (products == nullptr) return;
  const table::SavedAreaState kept(areas());
  areas().select(products->area());
  products->setOrder(1);
  if (!products->seek(xbase::Value(line.index), false, false)) return;
  line.name = cards::fieldText(*products, "NAZWA");
  line.secondName = cards::fieldText(*products, "NAZWA1");
  line.unit = cards::fieldText(*products, "JEDNMIARY");
  line.secondUnit = cards::fieldText(*products, "JEDNMIARY2");
  line.thirdUnit = cards::fieldText(*products, "JEDNMIARY3");
  const char* levels[] = {"CENAZA", "CENAHB", "CENAH", "CENAD"};
  for (int i = 0; i < 4; ++i) {
    const int field = products->layout().find(levels[i]);
    // A price level the product table has no field for counts as price 0.
    line.levelPrice[i] = field < 0 ? 0 : products->field(field).numOr(0);
  }
}

std::vector<LotHolding> lotsOf(const ReportLine& line) {
  std::vector<LotHolding> holdings;
  table::Table* lots = catalogue::openedTable(cards::kLotsTable);
  if (lots == nullptr) return holdings;
  const table::SavedAreaState kept(areas());
  // The key is "M", the warehouse and the index joined without separators, so both parts must keep
  // the width they have in the row.
  auto found = catalogue::TableRecords<cards::Lot>(*lots).every(1, "M" + line.warehouse + line.index);
  // reportValues() takes a shortage from the front of this list, so the order of lot numbers
  // decides which purchase prices are used; lots with equal numbers keep the order they were read
  // in.
  std::ranges::stable_sort(found, [](const auto& a, const auto& b) {
    return cards::compareLots(a.record.number, b.record.number) < 0;
  });
  for (const auto& lot : found) holdings.push_back({lot.record.stock, lot.record.purchasePrice});
  return holdings;
}

}  // namespace

StocktakingReportState& reportState() { return xbase::context().extension<StocktakingReportState>(); }
CountSheetOptions& countSheetOptions() { return xbase::context().extension<CountSheetOptions>(); }

ReportLine currentReportLine() {
  ReportLine line;
  table::Table* t = areas().currentTable();
  if (t == nullptr || !t->valid()) return line;
  if (reportState().perLot) {
    const LotCountRow row = catalogue::RecordMap<LotCountRow>(t->layout()).read(*t);
    line.warehouse = row.warehouse;
    line.index = row.index;
    line.location = row.location;
    line.kind = row.kind;
    // Lot rows carry no surplus price and no frozen book value; the two zeros are not read,
    // because valuesOf() passes such a row as LotRows, which works from the price alone.
    line.row = {row.book, row.counted, row.price, 0, 0};
  } else {
    const CountRow row = catalogue::RecordMap<CountRow>(t->layout()).read(*t);
    line.warehouse = row.warehouse;
    line.index = row.index;
    line.location = row.location;
    line.kind = row.kind;
    line.row = {row.book, row.counted, row.price, row.surplusPrice, row.bookValue};
  }
  readProduct(line);
  return line;
}

ReportValues valuesOf(const ReportLine& line) {
  const int decimals = static_cast<int>(documents::numberValue("A_ROU", 2));
  if (reportState().perLot) return reportValues(line.row, ReportSource::LotRows, decimals);
  if (documents::textValue("MKCKMCENA") != "R") return reportValues(line.row, ReportSource::CardRows, decimals);
  // The card's lots are read for a shortage alone: a surplus is valued at the surplus price, so
  // the lookup is saved for rows that do not need it.
  return reportValues(line.row, ReportSource::CardRowsUnderLots, decimals,
                      line.row.counted < line.row.book ? lotsOf(line) : std::vector<LotHolding>{});
}

std::string warehouseHeading(const std::string& warehouse) {
  const std::string name = catalogue::trimmed(cards::warehouseName(warehouse));
  return "Mag." + warehouse + (name.empty() ? std::string() : " " + name);
}

std::string quantityText1(double q) { return pictured(q, "MEMIL1", "@E 9999999.999"); }
std::string priceText1(double p) { return pictured(p, "MEMGR1", "@E 9999999.99"); }
std::string valueText1(double v) { return pictured(v, "MEMWAR1", "@E 99999999.99"); }

// Falls back to 20 columns when the count table is not open or has no SWW field.
int indexWidth() {
  table::Table* t = catalogue::openedTable(kCountRowsTable);
  const int field = t == nullptr ? -1 : t->layout().find("SWW");
  return field < 0 ? 20 : t->layout().field(field).width;
}

// A negative column, as endingAt() yields for a text longer than its end column, becomes 0, so the
// text then runs past that end. Gaps are filled with blanks and text already there is overwritten.
// For example, endingAt(10, "12.50") starts at column 5 and fills columns 5 to 9.
void LineText::at(int col, std::string_view text) {
  if (col < 0) col = 0;
  const std::size_t from = static_cast<std::size_t>(col);
  if (text_.size() < from + text.size()) text_.resize(from + text.size(), ' ');
  text_.replace(from, text.size(), text);
}

void printLine(const std::string& text) {
  output::OutputPath& out = output::OutputPath::current();
  out.moveTo(output::ReportVariables::line(), 0);
  out.write(text);
  output::ReportVariables::setLine(output::ReportVariables::line() + 1);
}

}  // namespace gm::stocktaking
