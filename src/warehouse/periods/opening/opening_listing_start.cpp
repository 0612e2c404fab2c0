/*
 * Prepares an opening-balance listing and clears up after it. The start takes the menu choice and
 * the typed conditions, turns them into a filter and an order on the product or stock-card table,
 * and leaves the pointer on the first record. The choices and the total go into the shared listing
 * state, which the layouts read later. A sums listing on screen also gets a work table with one
 * row per warehouse. The start switches exact comparison off and the end puts it back, so the two
 * belong together; a cancelled start calls the end itself.
 */
#include "warehouse/periods/opening/opening_listing.h"

#include <cmath>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/report_state.h"
#include "library/session/remembered_conditions.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/module/warehouse_access.h"
#include "warehouse/periods/opening/opening_listing_support.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/report_work_table.h"

namespace gm::opening {

namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kSumsArea = 502;
constexpr const char* kSumsAlias = "ROBB1";
constexpr const char* kSumsFile = "ROBB1.DBF";
// The products table keeps this filter between listings: endOpeningListing sets it again instead
// of clearing the filter.
constexpr const char* kGoodsFilter = "(FIELD->TOWAR=\"T\".OR.FIELD->TOWAR=\" \")";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }
// A variable that does not exist and one that is not a string both read as empty, which the
// filters take as no condition.
std::string text(const char* name) {
  const Value* v = memvars().find(name);
  return v == nullptr ? std::string() : std::string(v->strOr(""));
}

// The listing given up: its filters and the exact comparison it turned
// off go back as they were.
bool cancel() {
  endOpeningListing(false);
  // Set after the clean-up, in place of the blank that the start writes. The false result lets
  // callers simply return cancel().
  memvars().assign(output::report_variable::kCancel, Value("R"));
  return false;
}

int menuChoice(const std::vector<std::string>& texts) { return stocktaking::menuChoice(10, 12, texts); }

// The form of the conditions in its double box; false on Esc.
bool typedConditions(bool withWarehouse, bool askSummary) {
  const int width = static_cast<int>(documents::numberValue("DL_S", 20));
  // The listing's own conditions, for the printout's life (the driver's
  // frame).
  for (const char* name : {"A_SWW1", "A_SWW2"})
    memvars().declarePrivate(name, Value(std::string(static_cast<std::size_t>(width), ' ')));
  // The filters name these variables instead of holding their values, so the variables must live
  // as long as the filters are in use.
  memvars().declarePrivate("F_MAG_O", Value(std::string(3, ' ')));
  Value summary(std::string(openingListingState().summary ? "T" : "N"));
  std::vector<stocktaking::PromptedField> fields;
  const int col = withWarehouse ? 37 : 42;
  if (withWarehouse) fields.push_back({15, col, "Magazyn      ", memvars().find("F_MAG_O"), "@K", nullptr});
  fields.push_back({17, col, withWarehouse ? "Indeksy: od  " : "Indeksy: od ", memvars().find("A_SWW1"), "@!", nullptr});
  fields.push_back({18, col, withWarehouse ? "         do  " : "         do ", memvars().find("A_SWW2"), "@!", nullptr});
  if (askSummary)
    fields.push_back({withWarehouse ? 19 : 20, col, "Podsumowanie T/N:", &summary, "!",
                      [](const Value& v) -> std::optional<std::string> {
                        const std::string answer(v.strOr(""));
                        if (answer == "T" || answer == "N") return std::nullopt;
                        return polish("Proszę podać T lub N");
                      }});
  console::Console* console = console::currentConsole();
  // Without a console nothing can be typed, and the callers treat this like Esc.
  if (console == nullptr) return false;
  const console::Rect box = withWarehouse ? console::Rect{13, 35, 22, 77} : console::Rect{15, 40, 22, 77};
  // Taken before the box is drawn, while the screen beneath it is still intact.
  const console::ScreenRegionGuard underBox(console->screen(), box);
  stocktaking::drawFormBox(box, console::kDoubleFrame);
  if (!stocktaking::readPromptedFields(fields)) return false;
  // When the question was not asked, this only confirms the answer the state already had.
  openingListingState().summary = std::string(summary.strOr("N")) == "T";
  const std::string warehouse = catalogue::trimmed(text("F_MAG_O"));
  memvars().assign("F_MAG_O", Value(cards::warehouseLimit(warehouse)));
  // Trimming turns a bound left blank into an empty text, and boundsFilter then leaves it out.
  for (const char* name : {"A_SWW1", "A_SWW2"}) memvars().assign(name, Value(catalogue::trimmed(text(name))));
  return true;
}

std::string boundsFilter() {
  // Both bounds are inclusive, and each part starts with ".and." so that it can follow another
  // condition. Under the xBase rule for inexact comparison only the length of the right side
  // counts, so an upper bound of "AB" also admits "ABC".
  std::string filter;
  if (!text("A_SWW1").empty()) filter += ".and.SWW>=A_SWW1";
  if (!text("A_SWW2").empty()) filter += ".and.SWW<=A_SWW2";
  return filter;
}

std::string stockCardFilter() {
  std::string filter;
  // The double equals sign compares the whole code even while exact comparison is off.
  if (!text("F_MAG_O").empty()) filter += ".and.MAGAZYN==F_MAG_O";
  filter += boundsFilter();
  if (restrictedToList()) {
    const std::string access = warehouse::WarehouseAccess::current().stockCardFilter();
    if (!access.empty()) filter += ".and.(" + access + ")";
  }
  // Removes the leading ".and.", 5 characters. A warehouse with a lower bound gives
  // "MAGAZYN==F_MAG_O.and.SWW>=A_SWW1"; no conditions give an empty filter.
  return filter.empty() ? filter : filter.substr(5);
}

// The value total of the stock cards the filter admits, all of them read.
double valueTotal(table::Table& cards, const std::string& filter) {
  const std::string kept = cards.filterText();
  const std::uint32_t at = cards.recno();
  cards.setFilter(filter);
  const catalogue::RecordMap<cards::StockCard> map(cards.layout());
  double total = 0;
  for (cards.first(); !cards.eof(); cards.next()) total += map.read(cards).year.openingValue;
  // The caller's filter comes back before its record is sought again, so the table is left as it
  // was found.
  cards.setFilter(kept);
  cards.goTo(at);
  return xbase::xround(total, 2);
}

// "PROSZĘ CZEKAĆ! Trwa sumowanie " on the message row while the total is
// summed; the row is clear again for the listing.
class SummingShown {
 public:
  SummingShown() : console_(console::currentConsole()) {
    if (console_ != nullptr)
      console_->screen().write(24, 1, polish("PROSZĘ CZEKAĆ! Trwa sumowanie "), console_->colors().standard);
  }
  // Runs on every way out of the summing block, so the message cannot stay behind.
  ~SummingShown() {
    if (console_ != nullptr)
      console_->screen().fill({24, 0, 24, console::Screen::kCols - 1}, ' ', console_->colors().standard);
  }
  // A copy would clear the row when it ends, while the summing still goes on.
  SummingShown(const SummingShown&) = delete;
  SummingShown& operator=(const SummingShown&) = delete;

 private:
  console::Console* console_;
};

bool productListing(table::Table& products) {
  OpeningListingState& s = openingListingState();
  const bool onScreen = output::ReportVariables::onScreen();
  const std::string tail = onScreen ? "-il./wart." : "";
  const int item = menuChoice({polish("1 B.O.Kartoteka Produktów wg indeksu") + tail,
                               polish("2 B.O.Kartoteka Produktów wg nazwy") + tail});
  // The form opens only after a menu choice, and the question about the summary is put only for
  // the screen.
  if (item <= 0 || !typedConditions(false, onScreen)) return cancel();
  s.byName = item == 2;
  // boundsFilter starts with ".and." or is empty, so it can be appended as it stands. The filter
  // and the order are set before first(), which then finds the first admitted product in the
  // chosen order.
  products.setFilter(kGoodsFilter + boundsFilter());
  products.setOrder(s.byName ? 2 : 1);
  products.first();
  if (onScreen && s.summary) {
    const SummingShown summing;
    catalogue::TableUse stockCards(cards::kStockCardsTable, "");
    std::string filter = boundsFilter();
    // restrictedToList is true only when the access filter is not empty, so the brackets always
    // hold a condition.
    if (restrictedToList()) filter += ".and.(" + warehouse::WarehouseAccess::current().stockCardFilter() + ")";
    if (stockCards) s.total = valueTotal(*stockCards, filter.empty() ? filter : filter.substr(5));
  }
  return true;
}

// DAJ_Z_RB: the sums per warehouse of the filtered stock cards in the
// work table, with its closing row; selected on its first row.
bool fillWarehouseSums(table::Table& stockCards) {
  using catalogue::charField;
  using catalogue::numField;
  if (console::Console* console = console::currentConsole())
    console->screen().write(24, 5, polish("Proszę czekać-tworzenie zbioru wydruku"), console->colors().standard);
  // The variable names go along with the filter because its text stays the same when only the
  // typed values change.
  session::rememberConditions("B1", session::conditionKey(stockCardFilter(), {"F_MAG_O", "A_SWW1", "A_SWW2"}),
                              native::fileExists(kSumsFile));
  table::Table* opened = stocktaking::openReportWorkTable(
      kSumsArea, kSumsAlias, kSumsFile,
      {charField("MAGAZYN", static_cast<int>(documents::numberValue("DL_MG", 3))), charField("NAZWA", 40),
       numField("SUMIL", 13, static_cast<int>(documents::numberValue("A_ROU1", 3))),
       numField("SUMWA", 13, static_cast<int>(documents::numberValue("A_ROU", 2)))});
  if (opened == nullptr) return false;
  table::Table& work = *opened;
  const catalogue::RecordMap<WarehouseSumsRow> rows(work.layout());
  OpeningSums overall;
  for (const auto& [warehouse, sums] : warehouseSums(stockCards)) {
    work.appendBlank();
    rows.write(work, {warehouse, documents::warehouseName(warehouse), sums.quantity, sums.value});
    overall += sums;
  }
  // Written even when no warehouse was found, so the preview always has a row to show.
  work.appendBlank();
  rows.write(work, {"*", "", overall.quantity, overall.value});
  work.flush();
  // sumsScreenLine reads whichever table is selected, so the work table must be the current one
  // from here on.
  areas().select(kSumsArea);
  work.first();
  return true;
}

bool stockCardListing(table::Table& stockCards) {
  OpeningListingState& s = openingListingState();
  const bool onScreen = output::ReportVariables::onScreen();
  const int item = menuChoice({polish("1 B.O.Kartoteka Magazynowa Pozycje") + (onScreen ? "-il./wart." : ""),
                               polish("2 B.O.Zestawienie sum dla magazynów") + (onScreen ? "-wart." : "")});
  if (item <= 0 || !typedConditions(true, onScreen && item == 1)) return cancel();
  int& unit = xbase::context().extension<OpeningUnitChoice>().unit;
  if (item != 1 || documents::textValue("MKC_JM") != "T") {
    // The unit outlives a single listing, so it is set back to the base unit wherever the question
    // is not asked.
    unit = 1;
  } else {
    const int chosen = stocktaking::menuChoice(20, 37, {polish("Wg jednostki miary: podstawowej"),
                                                        polish("Wg jednostki miary: drugiej"),
                                                        polish("Wg jednostki miary: trzeciej")},
                                                       unit);
    if (chosen <= 0) return cancel();
    unit = chosen;
  }
  stockCards.setFilter(stockCardFilter());
  stockCards.setOrder(1);
  stockCards.first();
  if (item == 2) {
    memvars().assign(output::report_variable::kSuffix, Value("1BO"));
    // Only the preview needs the work table; the printout sums the filtered cards as it goes.
    if (onScreen && !buildWarehouseSums()) return cancel();
    return true;
  }
  if (onScreen && s.summary) {
    const SummingShown summing;
    s.total = valueTotal(stockCards, stockCards.filterText());
  }
  return true;
}

}  // namespace

OpeningListingState& openingListingState() { return xbase::context().extension<OpeningListingState>(); }

// Administrators and holders of right 2 see all warehouses. Others are limited only if they have a
// warehouse and their access yields a filter.
bool restrictedToList() {
  const session::UserSession& user = session::UserSession::current();
  return !user.isAdministrator() && !user.right(2) && warehouse::WarehouseAccess::current().hasWarehouse &&
         !warehouse::WarehouseAccess::current().stockCardFilter().empty();
}

std::vector<std::pair<std::string, OpeningSums>> warehouseSums(table::Table& stockCards) {
  std::vector<std::pair<std::string, OpeningSums>> sums;
  const catalogue::RecordMap<cards::StockCard> map(stockCards.layout());
  for (stockCards.first(); !stockCards.eof(); stockCards.next()) {
    const cards::StockCard card = map.read(stockCards);
    // Only the last entry is compared, so the cards must come in warehouse order; codes 01, 02, 01
    // would give three entries. The table's own filter decides which cards count.
    if (sums.empty() || sums.back().first != card.warehouse) sums.emplace_back(card.warehouse, OpeningSums{});
    sums.back().second += {card.year.openingQuantity, card.year.openingValue};
  }
  stockCards.first();
  return sums;
}

bool startOpeningListing() {
  OpeningListingState& s = openingListingState();
  s.reset();
  // Saved after the reset and before the setting changes, because every later cancel restores from
  // it.
  s.savedExact = xbase::context().settings.exact;
  xbase::context().settings.exact = false;
  const std::string summary = catalogue::trimmed(text("MEMPODSUME"));
  s.summary = summary == "T";
  s.products = catalogue::trimmed(text("AKC")) == "KC";
  table::Table* cardTable = catalogue::openedTable(s.products ? cards::kProductsTable : cards::kStockCardsTable);
  if (cardTable == nullptr) return cancel();
  areas().select(cardTable->area());
  memvars().assign(output::report_variable::kCancel, Value(" "));
  return s.products ? productListing(*cardTable) : stockCardListing(*cardTable);
}

void endOpeningListing(bool printoutEnded) {
  OpeningListingState& s = openingListingState();
  // The totals come first, before the work table, the filters and the selection they might rely on
  // are taken down.
  if (printoutEnded && !output::ReportVariables::onScreen()) printClosingTotals();
  stocktaking::eraseReportWorkTable(kSumsArea, kSumsAlias);
  if (table::Table* stockCards = catalogue::openedTable(cards::kStockCardsTable)) stockCards->setFilter("");
  if (table::Table* products = catalogue::openedTable(cards::kProductsTable)) products->setFilter(kGoodsFilter);
  if (table::Table* cardTable = catalogue::openedTable(s.products ? cards::kProductsTable : cards::kStockCardsTable))
    areas().select(cardTable->area());
  xbase::context().settings.exact = s.savedExact;
}

// Uses the filter and order already set on the stock cards. The suffix is changed only once the
// table has been filled.
bool buildWarehouseSums() {
  table::Table* stockCards = catalogue::openedTable(cards::kStockCardsTable);
  if (stockCards == nullptr || !fillWarehouseSums(*stockCards)) return false;
  memvars().assign(output::report_variable::kSuffix, Value("1BO"));
  return true;
}

std::pair<double, double> inAlternateUnits(double quantity, double factor) {
  // Without a factor there is no conversion, and everything stays in base units.
  if (factor == 0) return {0, quantity};
  // The quotient is rounded before the cut because 0.3 / 0.1 comes out just under 3 in floating
  // point and would lose a unit. The cut goes towards zero: -25 with a factor of 10 gives -2 and a
  // rest of -5.
  const double whole = std::trunc(xbase::xround(quantity / factor, 3));
  return {whole, quantity - whole * factor};
}

double openingPrice(double cardPrice, const OpeningSums& sums, bool balanceOpen, int priceDecimals) {
  if (balanceOpen) return cardPrice;
  // A value of 100 over a quantity of 3 gives 33.33 at two decimals. Without quantity the price is
  // 0, which avoids the division.
  return sums.quantity == 0 ? 0 : xbase::xround(sums.value / sums.quantity, priceDecimals);
}

}  // namespace gm::opening
