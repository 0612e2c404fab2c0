/*
 * Keeps a product's price as the stock-weighted average of its cards while single cards are
 * entered, removed or repriced by hand. Each function takes the value of the card's old state out
 * of stock times price, puts the new state in where there is one, and divides by the resulting
 * stock. The product is passed by value, so the caller's record changes only when the caller
 * stores the result.
 */
#include "warehouse/cards/card_entry_rules.h"

#include "platform/xbase/rounding.h"

namespace gm::cards {
namespace {

bool isZero(double x) { return xbase::tolerantEqual(x, 0); }

// The mean of two prices, or `incoming` when the product has none yet.
double fallbackPrice(double productPrice, double incoming) {
  return isZero(productPrice) ? incoming : (productPrice + incoming) / 2;
}

}  // namespace

ProductCard productWithoutCard(ProductCard product, const StockCard& card, int priceDecimals) {
  // Stock and price must still be the old ones here, so the price is worked out before any field
  // is reduced. Product 10 at 5 less a card of 4 at 8 leaves (50 - 32) / 6 = 3.
  const double left = product.stock - card.stock;
  const double price = isZero(left) ? fallbackPrice(product.price, card.price)
                                    : (product.stock * product.price - card.stock * card.price) / left;
  product.price = xbase::xround(price, priceDecimals);
  product.stock -= card.stock;
  product.openingStock = product.stock;
  product.month.opening -= card.month.openingQuantity;
  product.year.opening -= card.year.openingQuantity;
  product.year.receipts -= card.year.receiptQuantity;
  product.year.issues -= card.year.issueQuantity;
  return product;
}

ProductCard productWithCardEntered(ProductCard product, const std::optional<StockCard>& before,
                                   const StockCard& card, int priceDecimals) {
  // An added card has an empty old state, so the same subtractions serve both cases and take
  // nothing off.
  const StockCard old = before.value_or(StockCard{});
  const double stock = product.stock - old.stock + card.stock;
  double price = 0;
  // The first price a product gets is the card's own, even when the product already shows stock,
  // because averaging with a zero price would drag it down.
  if (!before && isZero(product.price)) price = card.price;
  else if (isZero(stock)) price = fallbackPrice(product.price, card.price);
  else price = (product.stock * product.price - old.stock * old.price + card.stock * card.price) / stock;
  product.price = xbase::xround(price, priceDecimals);
  if (before) {
    product.stock = stock;
    product.openingStock = stock;
    // The entered stock is itself the month's opening quantity, so it replaces the opening
    // quantity the card had before.
    product.month.opening += card.stock - old.month.openingQuantity;
  } else {
    product.stock += card.stock;
    product.openingStock += card.stock;
    product.month.opening += card.stock;
  }
  product.year.opening += card.year.openingQuantity - old.year.openingQuantity;
  product.year.receipts += card.year.receiptQuantity - old.year.receiptQuantity;
  product.year.issues += card.year.issueQuantity - old.year.issueQuantity;
  return product;
}

double productPriceAfterCardPrice(const ProductCard& product, double cardStock, double oldPrice, double newPrice,
                                  int priceDecimals) {
  if (isZero(product.stock)) return product.price;
  // Only the value moves, not the quantity: product 10 at 5 with a card of 4 going from 5 to 7.5
  // gives (50 + 10) / 10 = 6.
  return xbase::xround((product.stock * product.price + cardStock * (newPrice - oldPrice)) / product.stock,
                       priceDecimals);
}

}  // namespace gm::cards
