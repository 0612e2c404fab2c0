/*
 * Pure formulas for what a stock card holds and has available; expected deliveries and receipts
 * count in the card's favour.
 */
#include "warehouse/cards/stock_formulas.h"

#include <algorithm>

namespace gm::cards {

// Production is not subtracted, and the result may be negative.
double availableByIndex(const StockCard& card) {
  const Reservations& r = card.reserved;
  return card.stock - r.invoices - r.contracts - r.issues - r.other + r.receipts + r.deliveries;
}

double reservedForDisplay(const Reservations& r) {
  return r.invoices + r.issues + r.other + r.production + r.contracts - r.deliveries - r.receipts;
}

// Incoming goods can lift this above the stock: 10 in stock with 5 on delivery gives 15.
double availableToIssue(const StockCard& card) { return std::max(0.0, card.stock - reservedForDisplay(card.reserved)); }

double availableForSale(const StockCard& card) {
  return std::max(0.0, card.stock - (reservedForDisplay(card.reserved) - card.reserved.contracts));
}

}  // namespace gm::cards
