#include "warehouse/periods/close/card_roll_run.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/block_writes.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/periods/close/orders_aside.h"
#include "warehouse/periods/close/period_months.h"

namespace gm::periods {
namespace {

// The fields of an approved position the roll reads.
struct RolledPosition {
  std::string index, unit, warehouse, sign, postedMonth;
  double quantity = 0, price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("WYR", r.unit);
    f("MAGAZYN", r.warehouse);
    f("PRZYROZ", r.sign);
    f("DATAKS", r.postedMonth);
    f("ILOSC", r.quantity);
    f("CENA", r.price);
  }
};

// The turnover of every card, gathered in one pass over the positions in
// the order of their file (read in large chunks): by product index, and
// by index, unit and warehouse. Only positions posted into the new month
// or a later one add anything, so the maps hold the cards that moved since
// the month began, whatever the number of positions.
class TurnoverByCard {
 public:
  TurnoverByCard(table::Table& positions, const NewMonth& month)
      : indexWidth_(static_cast<std::size_t>(positions.layout().field(positions.layout().find("SWW")).width)) {
    const catalogue::RecordMap<RolledPosition> map(positions.layout());
    const int postedField = positions.layout().find("DATAKS");
    positions.setOrder(0);
    for (positions.first(); positions.valid(); positions.next()) {
      const auto posted = postingOrdinal(positions.field(postedField).strOr(""));
      if (!posted || *posted < month.ordinal) continue;
      const RolledPosition p = map.read(positions);
      const std::string product = productKey(p.index);
      addPosition(byProduct_[product], month, p.sign, p.postedMonth, p.quantity, p.price);
      addPosition(byCard_[product + p.unit + p.warehouse], month, p.sign, p.postedMonth, p.quantity, p.price);
    }
  }

  // The turnover of the product card of the index, or of its stock card
  // of that unit and warehouse.
  Turnover of(std::string_view index, std::string_view unitAndWarehouse = {}) const {
    const auto& map = unitAndWarehouse.empty() ? byProduct_ : byCard_;
    const auto found = map.find(productKey(index) + std::string(unitAndWarehouse));
    return found == map.end() ? Turnover{} : found->second;
  }

 private:
  // The index as the positions hold it.
  std::string productKey(std::string_view index) const {
    return catalogue::padded(catalogue::rightTrimmed(index), indexWidth_);
  }

  std::size_t indexWidth_;
  std::unordered_map<std::string, Turnover> byProduct_, byCard_;
};

// What identifies a card: its index, and on a stock card its unit and
// warehouse (a product card has neither).
struct CardKey {
  std::string index, unit, warehouse;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("WYR", r.unit);
    f("MAGAZYN", r.warehouse);
  }
};

// The sums a roll changes on a product card and on a stock card.
struct ProductSums {
  cards::PeriodQuantities month, year;
  friend bool operator==(const ProductSums&, const ProductSums&) = default;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("STANM_IL", r.month.opening); f("PRZYM_IL", r.month.receipts); f("ROZM_IL", r.month.issues);
    f("STANR_IL", r.year.opening); f("PRZYR_IL", r.year.receipts); f("ROZR_IL", r.year.issues);
  }
};

struct StockSums {
  cards::PeriodSums month, year;
  std::string laterTurnover;
  friend bool operator==(const StockSums&, const StockSums&) = default;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("STANM_IL", r.month.openingQuantity); f("STANM_WAR", r.month.openingValue);
    f("PRZYM_IL", r.month.receiptQuantity); f("PRZYM_WAR", r.month.receiptValue);
    f("ROZM_IL", r.month.issueQuantity); f("ROZM_WAR", r.month.issueValue);
    f("STANR_IL", r.year.openingQuantity); f("STANR_WAR", r.year.openingValue);
    f("PRZYR_IL", r.year.receiptQuantity); f("PRZYR_WAR", r.year.receiptValue);
    f("ROZR_IL", r.year.issueQuantity); f("ROZR_WAR", r.year.issueValue);
    f("WSK_OBR", r.laterTurnover);
  }
};

template <class Sums>
std::vector<std::string_view> fieldNames() {
  std::vector<std::string_view> names;
  Sums probe{};
  Sums::fields(probe, [&](std::string_view name, auto&) { names.push_back(name); });
  return names;
}

// Rolls the sums of every card of the table with `roll(key, sums)`, in the
// order of the file, writing only the fields whose values changed, in large
// blocks when the table is held exclusively (the close journal puts the
// table back after a kill; a table the session already shares is written
// record by record). The orders are set aside meanwhile when none reads the
// sums.
template <class Sums, class Roll>
void rollTable(table::Table& table, std::string_view title, const RollProgress& progress, Roll roll) {
  const catalogue::RecordMap<CardKey> keys(table.layout());
  const catalogue::RecordMap<Sums> sums(table.layout());
  const OrdersAside aside(table, fieldNames<Sums>());
  std::optional<table::BlockWrites> blocks;
  if (!table.shared()) blocks.emplace(table);
  table.setOrder(0);
  for (table.first(); table.valid(); table.next()) {
    if (table.deleted()) continue;
    const CardKey key = keys.read(table);
    if (progress) progress(title, key.index);
    const Sums before = sums.read(table);
    Sums after = before;
    roll(key, after);
    sums.writeChanged(table, before, after);
  }
  if (blocks) blocks->finish();
}

}  // namespace

void rollCards(RollKind kind, const NewMonth& month, const RollTables& tables, const RollProgress& progress) {
  const TurnoverByCard turnover(*tables.positions, month);
  rollTable<ProductSums>(*tables.products, "PRODUKTÓW", progress, [&](const CardKey& card, ProductSums& s) {
    const Turnover t = turnover.of(card.index);
    kind == RollKind::Month ? rollMonth(s.month, s.year, t) : rollYear(s.month, s.year, t);
  });
  if (tables.stockCards == nullptr) return;
  rollTable<StockSums>(*tables.stockCards, "MAGAZYNOWA", progress, [&](const CardKey& card, StockSums& s) {
    const Turnover t = turnover.of(card.index, card.unit + card.warehouse);
    kind == RollKind::Month ? rollMonth(s.month, s.year, t) : rollYear(s.month, s.year, t);
    s.laterTurnover = t.later ? "T" : " ";
  });
}

}  // namespace gm::periods
