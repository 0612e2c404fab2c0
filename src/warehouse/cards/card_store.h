// The stock-card tables of a run - products (catalogue 71), warehouse
// stock cards (72) and, under lot valuation, delivery lots (73) - opened
// through the catalogue unless they are open (and closed again at the end
// when this store opened them), with their field maps built once.
//
// Finds a stock card by warehouse and index (order 1), the stock cards of
// a product (order 2), a product card (order 1) and the lots of a card
// (order 1) in byte order of their numbers. Writing goes through the
// TableRecords of each table (locks kept until the caller releases them).
//
// Acts on the current context's work areas and gives the caller's area
// back when it ends; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "warehouse/cards/card_records.h"

namespace gm::cards {

inline constexpr int kProductsTable = 71;
inline constexpr int kStockCardsTable = 72;
inline constexpr int kLotsTable = 73;

class CardStore {
 public:
  // Opens the products and stock cards, and the lots when `withLots`.
  explicit CardStore(bool withLots);
  CardStore(const CardStore&) = delete;
  CardStore& operator=(const CardStore&) = delete;

  // Whether every table it was asked for is open.
  bool valid() const { return valid_; }
  bool hasLots() const { return lots_.has_value(); }

  catalogue::TableRecords<ProductCard>& products() { return *products_; }
  catalogue::TableRecords<StockCard>& stockCards() { return *stockCards_; }
  catalogue::TableRecords<Lot>& lots() { return *lots_; }

  std::optional<catalogue::Held<StockCard>> findStockCard(std::string_view warehouse, std::string_view index);
  std::vector<StockCard> stockCardsOf(std::string_view index);
  std::optional<catalogue::Held<ProductCard>> findProduct(std::string_view index);
  // The lots of the card of unit "M", in byte order of their numbers.
  std::vector<catalogue::Held<Lot>> lotsOf(std::string_view warehouse, std::string_view index);

  // The index and warehouse as the stock cards hold them (padded).
  std::string indexText(std::string_view index) const;
  std::string warehouseText(std::string_view warehouse) const;

 private:
  catalogue::TableUse productsUse_;
  catalogue::TableUse stockCardsUse_;
  std::optional<catalogue::TableUse> lotsUse_;
  std::optional<catalogue::TableRecords<ProductCard>> products_;
  std::optional<catalogue::TableRecords<StockCard>> stockCards_;
  std::optional<catalogue::TableRecords<Lot>> lots_;
  bool valid_ = false;
};

}  // namespace gm::cards
