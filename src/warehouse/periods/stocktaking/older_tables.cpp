/*
 * Helps the stocktaking and repricing tables when they open: it tells whether a table's file
 * exists, collects the stock cards with a given mark and fills a number register. The card search
 * opens its own card store and leaves the caller's work areas as they were.
 */
#include "warehouse/periods/stocktaking/older_tables.h"

#include <set>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/host_path.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "warehouse/cards/card_store.h"

namespace gm::stocktaking {

bool tableFileExists(int catalogueNumber) {
  const std::optional<catalogue::TableDescriptor> found = catalogue::findTable(catalogueNumber);
  // A number the catalogue does not know counts as existing, so a caller does not take it for a
  // missing file.
  if (!found) return true;
  const catalogue::TableDescriptor prepared = catalogue::prepare(*found);
  return native::fileExists(catalogue::hostFile(prepared.directory.value_or(""), prepared.file));
}

std::vector<cards::StockCard> markedCards(const std::function<bool(const cards::StockCard&)>& marked) {
  std::vector<cards::StockCard> found;
  // Declared before the store so that it is destroyed after it, restoring the selected area once
  // the store is closed.
  const table::SavedAreaState kept(xbase::context().extension<table::WorkAreas>());
  cards::CardStore store(false);
  // A store that did not open gives an empty list, the same result as no marked cards.
  if (!store.valid()) return found;
  table::Table& t = store.stockCards().records().table();
  const catalogue::RecordMap<cards::StockCard>& map = store.stockCards().records().map();
  t.setOrder(1);
  for (t.first(); !t.eof(); t.next()) {
    if (t.deleted()) continue;
    cards::StockCard card = map.read(t);
    if (card.unit == cards::kWarehouseUnit && marked(card)) found.push_back(std::move(card));
  }
  return found;
}

void addEntriesOf(NumberRegister& list, const std::vector<std::string>& numbers) {
  // The set sorts the numbers and drops repeats: "    2", "    1", "    2" becomes "    1", "
  // 2". Numbers already in the register are skipped by addNumberEntry.
  for (const std::string& number : std::set<std::string>(numbers.begin(), numbers.end()))
    addNumberEntry(list, {number, "", false, false});
}

}  // namespace gm::stocktaking
