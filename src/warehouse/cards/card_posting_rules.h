// How one posting step changes a warehouse stock card and its product
// card, by valuation method:
//
//   "S" weighted average: a receipt re-averages the card price; a
//       posting that is not a receipt and empties the card leaves stock 0,
//       value 0 and the card price at the posting price.
//   "R" delivery lots: stock and value move by the posting; while the
//       card's lots hold stock, the card price is value over stock.
//   "E" fixed card price: only a repricing's receiving side sets the price.
//
// A quotient over a stock that the posting brings to exactly 0 (a receipt
// that fills a negative stock) takes the posting price instead of the 0 a
// division by zero would give.
//
// Each step also fills the period sums of the warehouse month (or marks
// later turnover), the dates of the last receipt and issue, the release of
// the position's reservation and an empty location. The product card takes
// its stock and average price from all its stock cards after the step.
//
// Pure functions of typed values; approval (the posting of a position,
// lot by lot) calls them and writes the results under its locks
// (card_store.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"
#include "warehouse/cards/warehouse_month.h"
#include "warehouse/documents/document_kind.h"

namespace gm::cards {

enum class Valuation : char { Average = 'S', Lots = 'R', FixedPrice = 'E' };

// The method of a parameter value ("S", "R", "E"), or none.
std::optional<Valuation> readValuation(std::string_view parameter);

// Decimals of stored quantities, prices and values (A_ROU1, A_ROU2, A_ROU).
struct Roundings {
  int quantity = 3;
  int price = 2;
  int value = 2;
};

// The session's parameters the rules read, taken once per run.
struct PostingRules {
  Valuation valuation = Valuation::Lots;
  Roundings roundings;
  WarehouseMonth month;
  bool movementDates = false;         // MEMWRUCH: transfers, PW and RW move the dates too
  bool documentReservations = false;  // MEMREZDOK: RW, IN and MM positions reserve
  bool receiptReservations = false;   // MKCREZPZ "T": PZ positions reserve incoming stock
};

// One posting step on one card: the whole position, or its part from one lot.
struct CardPosting {
  documents::DocumentKind kind = documents::DocumentKind::PZ;
  char sign = '+';       // the sign the approved position carries
  int direction = 1;     // +1 for the receiving side, -1 for the issuing side
  double quantity = 0;   // posted quantity, signed as the position carries it
  double price = 0;      // posting price
  xbase::Date documentDate;
  bool receipt = false;    // a receipt in effect (a "+" with a positive quantity, or another sign with a negative)
  bool reserving = false;  // the position holds a reservation on the card
  std::string location;    // the position's storage location

  double stockChange() const { return direction * quantity; }
  bool repricing() const { return kind == documents::DocumentKind::PC; }
  // Counted among the period's receipts: the receiving side and every repricing posting.
  bool receiptSide() const { return direction > 0 || repricing(); }
};

// The stock card after the step. `lotStock` is the stock of the card's lots
// after the lot side of the step (valuation "R" only).
StockCard postToStockCard(StockCard card, const CardPosting& posting, const PostingRules& rules,
                          double lotStock = 0);

// Stock over all stock cards of a product, and the value of those that hold stock.
struct CardTotals {
  double stock = 0;
  double value = 0;
};

// Over stock cards or their amounts.
template <class Cards>
CardTotals totalsOf(const Cards& cards) {
  CardTotals totals;
  for (const auto& card : cards) {
    totals.stock += card.stock;
    if (card.stock != 0) totals.value += card.value;
  }
  return totals;
}

// Value over stock at the price decimals; 0 without stock.
double averagePrice(const CardTotals& totals, int priceDecimals);

// The product card after the step, its stock cards summing to `totals`.
ProductCard postToProductCard(ProductCard product, const CardPosting& posting, const CardTotals& totals,
                              const PostingRules& rules);

// A product card made by its first approved receipt, with the level flags
// new products take (MEMZMCEN).
ProductCard newProductCard(std::string index, double price, xbase::Date today, std::string levelFlags = {});

}  // namespace gm::cards
