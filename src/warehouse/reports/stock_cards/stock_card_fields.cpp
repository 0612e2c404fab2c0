#include "warehouse/reports/stock_cards/stock_card_fields.h"

#include <initializer_list>

#include "warehouse/reports/stock_cards/record_walk.h"

namespace gm::reports::stock_cards {

namespace {

// The fields any report reads.
struct ReportedStockCard {
  StockCardEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    cards::StockCard& c = r.card.card;
    f("MAGAZYN", c.warehouse); f("SWW", c.index); f("STANAKT", c.stock); f("WARTAKT", c.value);
    f("CENAAKT", c.price); f("STANM_IL", c.month.openingQuantity); f("STANM_WAR", c.month.openingValue);
    f("PRZYM_IL", c.month.receiptQuantity); f("PRZYM_WAR", c.month.receiptValue);
    f("ROZM_IL", c.month.issueQuantity); f("ROZM_WAR", c.month.issueValue);
    f("STANR_IL", c.year.openingQuantity); f("STANR_WAR", c.year.openingValue);
    f("PRZYR_IL", c.year.receiptQuantity); f("ROZR_IL", c.year.issueQuantity);
    f("PRZYR_WAR", c.year.receiptValue); f("ROZR_WAR", c.year.issueValue);
    f("REZFA", c.reserved.invoices); f("REZWZ", c.reserved.issues); f("REZIN", c.reserved.other);
    f("REZPROD", c.reserved.production); f("REZUM", c.reserved.contracts);
    f("REZFD", c.reserved.deliveries); f("REZPZ", c.reserved.receipts);
    f("JEDNMIARY", c.unitOfMeasure); f("STANMIN", c.minimum); f("STANMAX", c.maximum);
    f("DATAPRZY", c.lastReceipt); f("DATAROZ", c.lastIssue); f("LOKALIZ", c.location);
    f("UWAGI", r.card.remarks);
  }
};

// The card as the reports that read no more than its stock figures see it.
struct StockFiguresCard {
  StockCardEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    cards::StockCard& c = r.card.card;
    f("MAGAZYN", c.warehouse); f("SWW", c.index); f("JEDNMIARY", c.unitOfMeasure);
    f("STANAKT", c.stock); f("WARTAKT", c.value); f("CENAAKT", c.price);
  }
};

// The card as the reports that read its stock figures and the year's
// start alone see it.
struct YearStartCard {
  StockCardEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    StockFiguresCard::fields(r, f);
    cards::StockCard& c = r.card.card;
    f("STANR_IL", c.year.openingQuantity); f("STANR_WAR", c.year.openingValue);
  }
};

// The card as the reports that read its stock figures and the year's
// figures alone see it.
struct YearFiguresCard {
  StockCardEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    YearStartCard::fields(r, f);
    cards::StockCard& c = r.card.card;
    f("PRZYR_IL", c.year.receiptQuantity); f("ROZR_IL", c.year.issueQuantity);
    f("PRZYR_WAR", c.year.receiptValue); f("ROZR_WAR", c.year.issueValue);
  }
};

template <class Reported>
std::vector<std::string_view> namesOf() {
  std::vector<std::string_view> names;
  Reported probe{};
  Reported::fields(probe, [&](std::string_view name, auto&) { names.push_back(name); });
  return names;
}

bool oneOf(char report, std::string_view reports) { return reports.find(report) != std::string_view::npos; }

// The product as a warehouse-card report's line names it.
struct LineProduct {
  ProductEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    auto& p = r.card.card;
    f("SWW", p.index); f("NAZWA", p.name); f("NAZWA1", p.secondName); f("JEDNMIARY", p.unitOfMeasure);
    f("DOSTAWCA", r.card.supplier);
  }
};

// The product as the warehouse cards' stock reports see it: its line, the
// VAT rate and the further units.
struct StockProduct {
  ProductEntry card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    LineProduct::fields(r, f);
    f("K_VAT", r.card.card.vatCode); f("JEDNMIARY2", r.card.unit2); f("JEDNMIARY3", r.card.unit3);
    f("PRZEL_JM2", r.card.factor2); f("PRZEL_JM3", r.card.factor3);
  }
};

}  // namespace

std::vector<std::string_view> stockCardFieldsRead(const StockReportOptions& o) {
  std::vector<std::string_view> read = namesOf<StockFiguresCard>();
  const auto add = [&](std::initializer_list<std::string_view> names) { read.insert(read.end(), names); };
  // the stock kind: of every card summed into a product, of the stock
  // report's cards (the turnover summary aside)
  const bool ofKind = o.productFile || (o.report == '1' && !o.turnoverSummary());
  const StockKind kind = o.stockKind;
  const bool month = o.turnoverSummary() || o.productFile || oneOf(o.report, "79B") ||
                     (ofKind && (kind == StockKind::MonthEnd || kind == StockKind::MonthStart));
  const bool year = o.turnoverSummary() || o.productFile || oneOf(o.report, "7BG") ||
                    (ofKind && kind == StockKind::YearStart);
  // the year's turnover and the stock on a day start from the year's start
  const bool yearStart = year || oneOf(o.report, "CE");
  const bool reservations = o.productFile || oneOf(o.report, "348") || (ofKind && kind == StockKind::ForSale);
  if (month) add({"STANM_IL", "STANM_WAR", "PRZYM_IL", "PRZYM_WAR", "ROZM_IL", "ROZM_WAR"});
  if (yearStart) add({"STANR_IL", "STANR_WAR"});
  if (year) add({"PRZYR_IL", "ROZR_IL", "PRZYR_WAR", "ROZR_WAR"});
  if (reservations) add({"REZFA", "REZWZ", "REZIN", "REZPROD", "REZUM", "REZFD", "REZPZ"});
  if (oneOf(o.report, "34")) add({"STANMIN", "STANMAX"});
  if (oneOf(o.report, "2D")) add({"DATAPRZY", "DATAROZ"});
  if (o.report == 'A') add({"LOKALIZ", "UWAGI"});
  return read;
}

std::vector<std::string_view> productFieldsRead(const StockReportOptions& o) {
  // the product file's own reports and the price protocol read it whole
  if (o.productFile || o.report == 'Z') return namesOf<ReportedProduct>();
  std::vector<std::string_view> read = namesOf<LineProduct>();
  const auto add = [&](std::initializer_list<std::string_view> names) { read.insert(read.end(), names); };
  if (oneOf(o.report, "15")) add({"K_VAT", "JEDNMIARY2", "JEDNMIARY3", "PRZEL_JM2", "PRZEL_JM3"});
  if (o.priceLevel >= 0) add({"CENAZA", "CENAHB", "CENAH", "CENAD", "CENAM"});
  if (o.report == '6') add({"CENAJP", "SKROTJP"});
  if (o.report == 'B') add({"SWW_KU", "RODZT"});
  return read;
}

RecordWalk<ProductEntry> productsOf(table::Table* table, const StockReportOptions* options) {
  if (options == nullptr) return walkOf<ReportedProduct>(table);
  const std::vector<std::string_view> read = productFieldsRead(*options);
  if (read == namesOf<LineProduct>()) return walkOf<LineProduct>(table);
  if (read == namesOf<StockProduct>()) return walkOf<StockProduct>(table);
  return walkOf<ReportedProduct>(table);
}

RecordWalk<StockCardEntry> stockCardsOf(table::Table* table, const StockReportOptions* options) {
  if (options == nullptr) return walkOf<ReportedStockCard>(table);
  const std::vector<std::string_view> read = stockCardFieldsRead(*options);
  if (read == namesOf<StockFiguresCard>()) return walkOf<StockFiguresCard>(table);
  if (read == namesOf<YearStartCard>()) return walkOf<YearStartCard>(table);
  if (read == namesOf<YearFiguresCard>()) return walkOf<YearFiguresCard>(table);
  return walkOf<ReportedStockCard>(table);
}

}  // namespace gm::reports::stock_cards
