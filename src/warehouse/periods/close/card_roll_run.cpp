#include "warehouse/periods/close/card_roll_run.h"

#include <unordered_map>

#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/periods/close/period_months.h"

namespace gm::periods {
namespace {

using catalogue::TableRecords;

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

// Rolls every record of the table with `roll(record)`, in the order of the
// file.
template <class Record, class Roll>
void rollTable(table::Table& table, std::string_view title, const RollProgress& progress, Roll roll) {
  TableRecords<Record> records(table);
  table.setOrder(0);
  for (table.first(); table.valid(); table.next()) {
    if (table.deleted()) continue;
    Record record = records.map().read(table);
    if (progress) progress(title, record.index);
    roll(record);
    records.map().write(table, record);
  }
  table.flush();
}

}  // namespace

void rollCards(RollKind kind, const NewMonth& month, const RollTables& tables, const RollProgress& progress) {
  const TurnoverByCard turnover(*tables.positions, month);
  rollTable<cards::ProductCard>(*tables.products, "PRODUKTÓW", progress, [&](cards::ProductCard& card) {
    const Turnover t = turnover.of(card.index);
    kind == RollKind::Month ? rollMonth(card.month, card.year, t) : rollYear(card.month, card.year, t);
  });
  if (tables.stockCards == nullptr) return;
  rollTable<cards::StockCard>(*tables.stockCards, "MAGAZYNOWA", progress, [&](cards::StockCard& card) {
    const Turnover t = turnover.of(card.index, card.unit + card.warehouse);
    kind == RollKind::Month ? rollMonth(card.month, card.year, t) : rollYear(card.month, card.year, t);
    card.laterTurnover = t.later ? "T" : " ";
  });
}

}  // namespace gm::periods
