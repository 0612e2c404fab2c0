#include "warehouse/periods/close/card_roll_run.h"

#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/card_records.h"

namespace gm::periods {
namespace {

using catalogue::TableRecords;

// Positions by product index, unit, warehouse and date.
constexpr int kPositionsByIndexOrder = 3;

// The fields of an approved position the roll reads.
struct RolledPosition {
  std::string sign, postedMonth;
  double quantity = 0, price = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("PRZYROZ", r.sign);
    f("DATAKS", r.postedMonth);
    f("ILOSC", r.quantity);
    f("CENA", r.price);
  }
};

class TurnoverReader {
 public:
  TurnoverReader(table::Table& positions, const NewMonth& month)
      : positions_(positions), map_(positions.layout()), month_(month),
        indexWidth_(static_cast<std::size_t>(positions.layout().field(positions.layout().find("SWW")).width)) {}

  // The turnover of the positions whose key begins with the index (as the
  // positions hold it) and `rest` (unit and warehouse, or nothing).
  Turnover of(std::string_view index, std::string_view rest) {
    const std::string prefix = catalogue::padded(catalogue::rightTrimmed(index), indexWidth_) + std::string(rest);
    Turnover turnover;
    positions_.setOrder(kPositionsByIndexOrder);
    if (!positions_.seek(xbase::Value(prefix), false, false)) return turnover;
    for (; positions_.valid() && positions_.keyValue().strOr("").starts_with(prefix); positions_.next()) {
      const RolledPosition p = map_.read(positions_);
      addPosition(turnover, month_, p.sign, p.postedMonth, p.quantity, p.price);
    }
    return turnover;
  }

 private:
  table::Table& positions_;
  catalogue::RecordMap<RolledPosition> map_;
  const NewMonth& month_;
  std::size_t indexWidth_;
};

// Rolls every record of the table with `roll(record, turnoverReader)`.
template <class Record, class Roll>
void rollTable(table::Table& table, std::string_view title, const RollProgress& progress, Roll roll) {
  TableRecords<Record> records(table);
  const std::uint32_t count = table.recordCount();
  for (std::uint32_t recno = 1; recno <= count; ++recno) {
    table.goTo(recno);
    if (table.deleted()) continue;
    Record record = records.map().read(table);
    if (progress) progress(title, record.index);
    roll(record);
    records.write(recno, record);
  }
}

}  // namespace

void rollCards(RollKind kind, const NewMonth& month, const RollTables& tables, const RollProgress& progress) {
  TurnoverReader turnover(*tables.positions, month);
  rollTable<cards::ProductCard>(*tables.products, "PRODUKTÓW", progress, [&](cards::ProductCard& card) {
    const Turnover t = turnover.of(card.index, "");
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
