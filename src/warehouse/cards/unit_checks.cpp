#include "warehouse/cards/unit_checks.h"

#include <map>
#include <string>
#include <utility>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/maintenance_frame.h"

namespace gm::cards {
namespace {

using catalogue::trimmed;

// The three units of a product: the base unit and the second and third
// (empty when the product has none).
struct ProductUnits {
  std::string index, base, second, third;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("JEDNMIARY", r.base); f("JEDNMIARY2", r.second); f("JEDNMIARY3", r.third);
  }
  // Whether the unit is one of the product's.
  bool has(const std::string& unit) const {
    return unit == base || (!unit.empty() && (unit == second || unit == third));
  }
};

// The product units by trimmed index, trimmed; none when a table does not open.
std::optional<std::map<std::string, ProductUnits>> productUnits() {
  catalogue::TableUse use(kProductsTable, "");
  if (!use) return std::nullopt;
  std::map<std::string, ProductUnits> units;
  for (const auto& held : catalogue::TableRecords<ProductUnits>(*use).every(1, "")) {
    const ProductUnits& p = held.record;
    units[trimmed(p.index)] = {trimmed(p.index), trimmed(p.base), trimmed(p.second), trimmed(p.third)};
  }
  return units;
}

template <class Record>
std::vector<catalogue::Held<Record>> everyRecord(int number) {
  catalogue::TableUse use(number, "");
  if (!use) return {};
  return catalogue::TableRecords<Record>(*use).every(1, "");
}

// Each record whose unit does not agree with its product's (`agrees`)
// counted and, in a repair, given the product's base unit (`give`) under
// its lock; an Esc stops after the record in hand.
template <class Record, class Agrees, class Give, class Changes>
UnitCount walk(int number, bool withLots, bool repair, Agrees agrees, Give give, Changes changesOf) {
  const LiveRecordsOnly live;
  UnitCount count;
  const auto units = productUnits();
  if (!units) return count;
  bool first = true;
  for (const auto& held : everyRecord<Record>(number)) {
    if (!std::exchange(first, false) && stopRequested()) break;
    const auto product = units->find(trimmed(held.record.index));
    if (product == units->end() || agrees(held.record, product->second)) continue;
    ++count.differing;
    if (!repair) continue;
    CardUnit unit(withLots);
    auto* changes = unit.valid() ? &changesOf(unit.store()) : nullptr;
    std::optional<Record> locked = changes ? changes->lock(held.recno, false) : std::nullopt;
    if (!locked) {
      ++count.failed;
      continue;
    }
    give(*locked, product->second);
    changes->update(held.recno, *locked);
    if (unit.commit()) ++count.written;
    else ++count.failed;
  }
  return count;
}

void runStockCardUnits(bool repair) {
  if (repair && (!repairAllowed() ||
                 !repairConfirmed("Funkcja przeniesie jednostkę miary;z Kartoteki Produktów do Kartotek "
                                  "Magazynowych;WYKONAĆ ?")))
    return;
  const UnitCount count = checkStockCardUnits(repair);
  if (count.failed == 0 && (repair || count.differing == 0))
    tell(repair ? "Przeniesiono jednostkę miary; z Kartoteki Produktów do Kartotek Magazynowych"
                : "Jednostki miary w Kartotece Magazynowej; są zgodne z Kartoteką Produktów");
  else
    tell("Nie wszystkie Kartoteki Magazynowe mają zaktualizowaną jednostkę miary");
}

void runLotUnits(bool repair) {
  if (repair && (!repairAllowed() ||
                 !repairConfirmed("Funkcja przeniesie jednostkę miary;z Kartoteki Produktów do Kartotek "
                                  "Specyfikacji Dostaw;WYKONAĆ ?")))
    return;
  const UnitCount count = checkLotUnits(repair);
  if (count.failed == 0 && (repair || count.differing == 0))
    tell(repair ? "Przeniesiono jednostkę miary; z Kartoteki Produktów do Kartotek Specyfikacji Dostaw;" +
                      std::to_string(count.written) + " razy"
                : "Jednostki miary w Kartotece Specyfikacji Dostaw; są zgodne z Kartoteką Produktów");
  else
    tell("Nie wszystkie Kartoteki Specyfikacji Dostaw mają zaktualizowaną jednostkę miary");
}

}  // namespace

UnitCount checkStockCardUnits(bool repair) {
  return walk<StockCard>(
      kStockCardsTable, false, repair,
      [](const StockCard& card, const ProductUnits& units) { return trimmed(card.unitOfMeasure) == units.base; },
      [](StockCard& card, const ProductUnits& units) { card.unitOfMeasure = units.base; },
      [](CardStore& store) -> auto& { return store.stockCards(); });
}

// A lot may be entered in any of the product's units, its factor saying
// how many base units one holds; one in a unit the product does not have
// takes the base unit with the factor 1, so that its quantities keep
// their meaning.
UnitCount checkLotUnits(bool repair) {
  return walk<Lot>(
      kLotsTable, true, repair, [](const Lot& lot, const ProductUnits& units) { return units.has(trimmed(lot.entryUnit)); },
      [](Lot& lot, const ProductUnits& units) {
        lot.entryUnit = units.base;
        lot.unitFactor = 1;
      },
      [](CardStore& store) -> auto& { return store.lots(); });
}

void registerUnitCheckFunctions(xbase::FunctionTable& table) {
  table.add("JEDNWKM", [](xbase::Args& a) {
    runStockCardUnits(repairMode(a[0]));
    return xbase::Value(true);
  }, xbase::Reach::Program);
  table.add("JEDNWKMP", [](xbase::Args& a) {
    runLotUnits(repairMode(a[0]));
    return xbase::Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
