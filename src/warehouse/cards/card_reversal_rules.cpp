/*
 * Takes one approved position back out of a card by undoing its share of a weighted average and
 * its quantities. reverseOnProductCard needs the stock cards' totals as they stand after
 * reverseOnStockCard, so it comes second. Both work on copies and return the changed card for the
 * caller to store.
 */
#include "warehouse/cards/card_reversal_rules.h"

#include "platform/xbase/rounding.h"

namespace gm::cards {
namespace {

using xbase::xround;

// (a + sign x b) / (c + sign x d) at the decimals, or `kept` when the
// divisor is 0.
double averageWithout(double a, double b, double c, double d, int sign, int decimals, double kept) {
  // With value 100 on stock 10, taking out a receipt of 4 at 13 gives (100 - 52) / (10 - 4) = 8.
  const double divisor = c + sign * d;
  return divisor == 0 ? kept : xround((a + sign * b) / divisor, decimals);
}

}  // namespace

StockCard reverseOnStockCard(StockCard card, const CardReversal& r, const PostingRules& rules) {
  const Roundings& round = rules.roundings;
  const double signedQuantity = r.receipt ? r.quantity : -r.quantity;
  // Must run before stock and value change below, since averageWithout subtracts the position
  // itself. The lot price further down is the opposite case and needs the new figures.
  if (rules.valuation == Valuation::Average && r.receipt)
    card.price = averageWithout(card.value, r.quantity * r.price, card.stock, r.quantity, -1, round.price, card.price);
  card.stock = xround(card.stock - signedQuantity, round.quantity);
  card.value = xround(card.value - signedQuantity * r.price, round.value);
  if (rules.valuation == Valuation::Lots && card.stock != 0) card.price = xround(card.value / card.stock, round.price);
  if (r.inWarehouseMonth) {
    const double amount = xround(r.quantity * r.price, round.value);
    for (PeriodSums* sums : {&card.month, &card.year}) {
      if (r.receipt) {
        sums->receiptQuantity -= r.quantity;
        sums->receiptValue -= amount;
      } else {
        sums->issueQuantity -= r.quantity;
        sums->issueValue -= amount;
      }
    }
  }
  return card;
}

ProductCard reverseOnProductCard(ProductCard product, const CardReversal& r, const CardTotals& totals,
                                 const PostingRules& rules, std::optional<double> purchasePrice) {
  const int decimals = rules.roundings.price;
  // A reversed receipt leaves the average, while a reversed issue goes back into it at its own
  // price.
  const int sign = r.receipt ? -1 : 1;
  const double stockBefore = product.stock;
  if (rules.valuation == Valuation::Lots) {
    if (totals.stock != 0) product.price = xround(totals.value / totals.stock, rules.roundings.value);
  } else {
    product.price = averageWithout(stockBefore * product.price, r.quantity * r.price, stockBefore, r.quantity, sign,
                                   decimals, product.price);
  }
  if (purchasePrice)
    product.levels[0] = averageWithout(stockBefore * product.levels[0], r.quantity * *purchasePrice, stockBefore,
                                       r.quantity, -1, decimals, product.levels[0]);
  // The stock is taken from the totals, not reduced by the quantity, so it matches the stock
  // cards.
  product.stock = totals.stock;
  if (r.inWarehouseMonth)
    for (PeriodQuantities* sums : {&product.month, &product.year}) (r.receipt ? sums->receipts : sums->issues) -= r.quantity;
  return product;
}

}  // namespace gm::cards
