/*
 * Handles a counted product that has no stock card in the stocktaking yet. The checks come first,
 * refusing a card that already exists and a product that is not found as a goods card; once they
 * pass, a new card is appended from the count row. The functions use tables the register already
 * has open and keep the area state around their lookups.
 */
#include "warehouse/periods/stocktaking/count_card.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/area_scope.h"
#include "platform/xbase/clock.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/periods/stocktaking/product_facts.h"

namespace gm::stocktaking {

namespace {

constexpr int kByWarehouseAndIndex = 1;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

std::optional<std::string> addedCardProblem(const std::string& warehouse, const std::string& index) {
  table::Table* cards = catalogue::openedTable(cards::kStockCardsTable);
  if (cards == nullptr) return std::nullopt;
  const table::SavedAreaState kept(areas());
  catalogue::TableRecords<cards::StockCard> records(*cards);
  // Both parts are padded to their field widths, so the index begins where the key expects it
  // however short the typed warehouse is.
  const std::string key = catalogue::padded(warehouse, records.width("MAGAZYN")) +
                          catalogue::padded(catalogue::trimmed(index), records.width("SWW"));
  if (!records.every(kByWarehouseAndIndex, key).empty())
    return catalogue::polish(
        "Kartoteka jest w zbiorze Kartotek Magazynowych; Dołącz ją do inwentaryzacji w funkcji wyboru kartotek do "
        "inwentaryzacji");
  return std::nullopt;
}

bool addedProductAccepted() {
  const table::SavedAreaState kept(areas());
  return cards::lookUpCardProduct(false) == cards::ProductLookup::Found;
}

bool appendCountedCard(CountRow& row) {
  table::Table* cards = catalogue::openedTable(cards::kStockCardsTable);
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  if (cards == nullptr || products == nullptr) return false;
  const table::SavedAreaState kept(areas());
  catalogue::TableRecords<ProductFacts> facts(*products);
  // Without a matching product the row keeps the name and kind it came with, and the card is still
  // appended. The row is changed before the append, so its new name and kind remain even when this
  // returns false.
  if (const auto product = facts.seek(1, catalogue::padded(catalogue::trimmed(row.index), facts.width("SWW")))) {
    row.name = product->record.fullName();
    row.kind = product->record.kind;
  }
  cards::StockCard card;
  card.unit = "M";
  card.warehouse = row.warehouse;
  card.index = row.index;
  card.openingDate = xbase::today();
  card.stocktaking = true;
  card.price = row.price;
  catalogue::TableRecords<cards::StockCard> records(*cards);
  const std::optional<std::uint32_t> added = records.append(card);
  if (!added) return false;
  // The lock on the new card is let go at once; nothing more is written to it here.
  cards->unlockRecord(*added);
  return true;
}

}  // namespace gm::stocktaking
