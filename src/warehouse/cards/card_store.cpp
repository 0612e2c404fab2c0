#include "warehouse/cards/card_store.h"

#include "warehouse/cards/lot_code.h"

namespace gm::cards {
namespace {

constexpr const char* kSharedOpen = "";
constexpr int kByWarehouseAndIndex = 1;
constexpr int kByIndexAndWarehouse = 2;
constexpr int kByIndex = 1;
constexpr int kByCardAndLot = 1;

}  // namespace

CardStore::CardStore(bool withLots)
    : productsUse_(kProductsTable, kSharedOpen), stockCardsUse_(kStockCardsTable, kSharedOpen) {
  if (withLots) lotsUse_.emplace(kLotsTable, kSharedOpen);
  if (!productsUse_ || !stockCardsUse_ || (lotsUse_ && !*lotsUse_)) return;
  products_.emplace(*productsUse_);
  stockCards_.emplace(*stockCardsUse_);
  if (lotsUse_) lots_.emplace(**lotsUse_);
  valid_ = true;
}

std::string CardStore::indexText(std::string_view index) const {
  return catalogue::padded(index, stockCards_->width("SWW"));
}

std::string CardStore::warehouseText(std::string_view warehouse) const {
  return catalogue::padded(warehouse, stockCards_->width("MAGAZYN"));
}

std::optional<catalogue::Held<StockCard>> CardStore::findStockCard(std::string_view warehouse,
                                                                    std::string_view index) {
  return stockCards_->seek(kByWarehouseAndIndex, warehouseText(warehouse) + indexText(index));
}

std::vector<StockCard> CardStore::stockCardsOf(std::string_view index) {
  std::vector<StockCard> cards;
  for (auto& held : stockCards_->every(kByIndexAndWarehouse, indexText(index))) cards.push_back(std::move(held.record));
  return cards;
}

std::optional<catalogue::Held<ProductCard>> CardStore::findProduct(std::string_view index) {
  return products_->seek(kByIndex, catalogue::padded(index, products_->width("SWW")));
}

std::vector<catalogue::Held<Lot>> CardStore::lotsOf(std::string_view warehouse, std::string_view index) {
  const std::string key = catalogue::padded(kWarehouseUnit, lots_->width("WYR")) +
                          catalogue::padded(warehouse, lots_->width("MAGAZYN")) +
                          catalogue::padded(index, lots_->width("SWW"));
  std::vector<catalogue::Held<Lot>> found = lots_->every(kByCardAndLot, key);
  std::ranges::stable_sort(found, [](const auto& a, const auto& b) {
    return compareLots(a.record.number, b.record.number) < 0;
  });
  return found;
}

}  // namespace gm::cards
