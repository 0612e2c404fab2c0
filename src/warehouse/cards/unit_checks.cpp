#include "warehouse/cards/unit_checks.h"

#include <map>
#include <string>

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

// The product units by trimmed index; none when a table does not open.
std::optional<std::map<std::string, std::string>> productUnits() {
  catalogue::TableUse use(kProductsTable, "");
  if (!use) return std::nullopt;
  std::map<std::string, std::string> units;
  for (const auto& held : catalogue::TableRecords<ProductCard>(*use).every(1, ""))
    units[trimmed(held.record.index)] = trimmed(held.record.unitOfMeasure);
  return units;
}

template <class Record>
std::vector<catalogue::Held<Record>> everyRecord(int number) {
  catalogue::TableUse use(number, "");
  if (!use) return {};
  return catalogue::TableRecords<Record>(*use).every(1, "");
}

// Each record whose unit (`unitOf`) differs from its product's counted and,
// in a repair, given the product's unit under its lock.
template <class Record, class UnitOf, class Changes>
UnitCount walk(int number, bool withLots, bool repair, UnitOf unitOf, Changes changesOf) {
  const LiveRecordsOnly live;
  UnitCount count;
  const auto units = productUnits();
  if (!units) return count;
  for (const auto& held : everyRecord<Record>(number)) {
    const auto product = units->find(trimmed(held.record.index));
    if (product == units->end() || trimmed(unitOf(held.record)) == product->second) continue;
    ++count.differing;
    if (!repair) continue;
    CardUnit unit(withLots);
    auto* changes = unit.valid() ? &changesOf(unit.store()) : nullptr;
    std::optional<Record> locked = changes ? changes->lock(held.recno, false) : std::nullopt;
    if (!locked) {
      ++count.failed;
      continue;
    }
    unitOf(*locked) = product->second;
    changes->update(held.recno, *locked);
    if (unit.commit()) ++count.written;
    else ++count.failed;
  }
  return count;
}

void runStockCardUnits(bool repair) {
  if (repair && !repairAllowed()) return;
  const UnitCount count = checkStockCardUnits(repair);
  if (count.failed == 0 && (repair || count.differing == 0))
    tell(repair ? "Przeniesiono jednostkę miary; z Kartoteki Produktów do Kartotek Magazynowych"
                : "Jednostki miary w Kartotece Magazynowej; są zgodne z Kartoteką Produktów");
  else
    tell("Nie wszystkie Kartoteki Magazynowe mają zaktualizowaną jednostkę miary");
}

void runLotUnits(bool repair) {
  if (repair && !repairAllowed()) return;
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
  return walk<StockCard>(kStockCardsTable, false, repair, [](auto& card) -> auto& { return card.unitOfMeasure; },
                         [](CardStore& store) -> auto& { return store.stockCards(); });
}

UnitCount checkLotUnits(bool repair) {
  return walk<Lot>(kLotsTable, true, repair, [](auto& lot) -> auto& { return lot.entryUnit; },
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
