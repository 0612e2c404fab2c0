/*
 * Collects the warehouse unit's stock cards within a warehouse and index range as a list of
 * copies, so callers can change cards without disturbing the walk.
 */
#include "warehouse/periods/stocktaking/card_range.h"

#include "library/catalogue/text_utilities.h"

namespace gm::stocktaking {

bool indexWithin(const std::string& index, const CardRange& range) {
  const std::string trimmedIndex = catalogue::rightTrimmed(index);
  if (!range.from.empty() && trimmedIndex < range.from) return false;
  // The upper bound is compared over its own length: "AB" still lets in "ABZ9" but not "AC".
  return range.to.empty() || trimmedIndex.compare(0, range.to.size(), range.to) <= 0;
}

std::vector<catalogue::Held<cards::StockCard>> cardsInRange(cards::CardStore& store, const CardRange& range) {
  std::vector<catalogue::Held<cards::StockCard>> found;
  catalogue::TableRecords<cards::StockCard>& records = store.stockCards().records();
  table::Table& t = records.table();
  t.setOrder(1);
  // Without a warehouse the walk starts at the first card, and the lower index bound is applied by
  // indexWithin alone.
  const std::string start = range.warehouse.empty() ? std::string() : range.warehouse + range.from;
  if (start.empty()) t.first();
  else t.seek(xbase::Value(start), true, false);
  for (; t.valid(); t.next()) {
    if (t.deleted()) continue;
    cards::StockCard card = records.map().read(t);
    if (!range.warehouse.empty() && card.warehouse != range.warehouse) break;
    if (card.unit != cards::kWarehouseUnit || !indexWithin(card.index, range)) {
      // Tests the upper bound alone, since a card of another unit must not end the walk. Across
      // all warehouses the indexes start anew in each, so passing the bound ends nothing.
      if (!range.warehouse.empty() && !range.to.empty() && !indexWithin(card.index, {"", "", range.to})) break;
      continue;
    }
    found.push_back({t.recno(), std::move(card)});
  }
  return found;
}

}  // namespace gm::stocktaking
