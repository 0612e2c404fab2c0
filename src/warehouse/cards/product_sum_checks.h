// KAKONTR, the check ("K") and repair ("N") of the product cards' seven
// quantity sums against the stock cards of their index: current stock,
// stock at the start of the month and the year, receipts and issues of the
// month and the year. The stock cards' duplicates and unit letters are
// checked first (KONTR_DUP, stock_card_duplicates.h).
//
// The comparison is pure over what was read, so that tests of postings can
// assert "no findings". A repair re-sums each product's stock cards under
// the product's lock (a posting holds it while it moves the cards) and
// writes the product as one card unit (card_unit.h): a run stopped or
// killed leaves every product either as it was or repaired. One thread.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

inline constexpr int kProductSums = 7;
using ProductSums = std::array<double, kProductSums>;

// The seven sums as the product card holds them, and as its stock cards
// add up to.
ProductSums sumsOnProduct(const ProductCard& product);
ProductSums sumsOfStockCards(std::span<const StockCard> cards);
// The positions (0-6) of the sums that differ after rounding to 3 decimals.
std::vector<int> differingSums(const ProductSums& onProduct, const ProductSums& summed);

struct ProductSumFinding {
  std::string index;  // as the cards hold it
  bool productMissing = false;
  std::vector<int> sums;  // the differing ones
};

struct ProductSumWalk {
  bool emptyIndex = false;  // the first product has no index: nothing was compared
  std::vector<ProductSumFinding> findings;
};

// Goods (TOWAR "T" or blank) and stock cards, by index.
ProductSumWalk findProductSumDisagreements();

// Writes the re-summed fields into each found product that exists and can
// be locked; whether each finding was repaired, in order.
std::vector<bool> repairProductSums(std::span<const ProductSumFinding> findings);

// KAKONTR(mode).
void registerProductSumCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
