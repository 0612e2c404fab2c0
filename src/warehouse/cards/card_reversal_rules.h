// How reversing an approved position (deleting it from the approved set)
// puts its stock card and product card back, by valuation method:
//
//   stock and value lose exactly what the position moved, whatever else
//   the card holds;
//   "S": reversing a receipt re-averages the card price without it (kept
//       when no stock would be left to divide by);
//   "R": the price is the value over the stock (kept without stock). The
//       card is never set from its lots: where the two disagree, both
//       change by the position and the disagreement stays as it was.
//
// The month and year sums lose the position's quantity and value when it
// was posted in the warehouse month. The product card's average (not under
// "R") and, for a PZ under purchase-price method "S", its purchase price are
// taken back the same way, each kept when the divisor is 0; under "R" its
// price is the stock cards' value over their stock.
//
// Pure functions; the reversal of documents (documents/approved_changes.h)
// applies them under its locks.
#pragma once

#include <optional>

#include "warehouse/cards/card_posting_rules.h"

namespace gm::cards {

struct CardReversal {
  documents::DocumentKind kind = documents::DocumentKind::PZ;
  bool receipt = false;  // the position was a receipt in effect
  double quantity = 0;   // its quantity, as a positive amount moved
  double price = 0;
  bool inWarehouseMonth = false;  // its DATAKS is the warehouse month
};

// The stock card without the position.
StockCard reverseOnStockCard(StockCard card, const CardReversal& reversal, const PostingRules& rules);

// The product card without the position; `totals` its stock cards after
// the reversal; `purchasePrice` the position's price in the purchase
// currency when a PZ's purchase price is taken back (method "S").
ProductCard reverseOnProductCard(ProductCard product, const CardReversal& reversal, const CardTotals& totals,
                                 const PostingRules& rules, std::optional<double> purchasePrice = std::nullopt);

}  // namespace gm::cards
