/*
 * Does the arithmetic on delivery lots and on the balances summed from them, keeping no state
 * between calls. Totals flow upward: sumLots adds up the lots, setCardFromLots spreads that sum
 * over one card, and setProductFromCards adds up the cards, so it needs cards whose stock and
 * price are already set.
 */
#include "warehouse/cards/lot_balance_rules.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/lot_rules.h"

namespace gm::cards {
namespace {

std::string pictured(double x, std::string_view picture) {
  return xbase::transform(xbase::Value(x), picture).value_or(std::string());
}

// A zero quantity gives price 0 instead of a division by zero.
double priceOf(double value, double quantity, int priceDecimals) {
  return quantity == 0 ? 0 : xbase::xround(value / quantity, priceDecimals);
}

}  // namespace

std::optional<std::string> exactConversionRefusal(double q, double factor, int quantityDecimals,
                                                  std::string_view unit) {
  if (factor == 0) return std::nullopt;
  // With q 1, factor 0.333 and two decimals, the base is 0.33, which converts back to 0.99 and is
  // refused; 2 at factor 12 gives 24 and comes back as 2.
  const double base = xbase::xround(q * factor, quantityDecimals);
  if (xbase::xround(base / factor, quantityDecimals) == xbase::xround(q, quantityDecimals)) return std::nullopt;
  const std::string quantityPicture = "9999999999." + std::string(static_cast<std::size_t>(quantityDecimals), '9');
  return catalogue::polish("Nie można podanej ilości dokładnie przeliczyć na jednostkę podstawową;jedn.:") +
         std::string(unit) + catalogue::polish("podana ilość:") + pictured(q, quantityPicture) +
         ";przelicznik:" + pictured(factor, "99999.999") +
         catalogue::polish(";dokładna ilość w jedn. podst:   ") + pictured(q * factor, "999,999,999,999,999.999999") +
         catalogue::polish(";zaokrąglona ilość w jedn. podst:") + pictured(base, quantityPicture) +
         ";Popraw ilość";
}

bool lotNumberTaken(std::span<const Lot> lots, std::string_view number, std::optional<std::size_t> self) {
  // An empty `self` equals no index, so a lot not yet in the list is compared with all of them.
  for (std::size_t i = 0; i < lots.size(); ++i)
    if (i != self && lots[i].number == number) return true;
  return false;
}

double offeredSellingPrice(double purchasePrice, double percent, bool markup, double roundTo) {
  return lotSalePrice(purchasePrice, percent, markup, roundTo).value_or(purchasePrice);
}

LotTotals sumLots(std::span<const Lot> lots, int valueDecimals, bool roundEach) {
  LotTotals totals;
  for (const Lot& lot : lots) {
    const double value = lot.stock * lot.purchasePrice;
    totals.quantity += lot.stock;
    // Three lots worth 0.334 each total 0.99 when rounded one by one and 1.002 otherwise; the
    // total itself is not rounded here.
    totals.value += roundEach ? xbase::xround(value, valueDecimals) : value;
  }
  return totals;
}

void setCardFromLots(StockCard& card, const LotTotals& totals, int priceDecimals) {
  card.stock = card.year.openingQuantity = card.month.openingQuantity = card.openingStock = totals.quantity;
  card.value = card.month.openingValue = card.openingValue = card.year.openingValue = totals.value;
  card.price = priceOf(totals.value, totals.quantity, priceDecimals);
}

void setProductFromCards(ProductCard& product, std::span<const StockCard> cards, int priceDecimals) {
  double stock = 0, value = 0;
  for (const StockCard& card : cards) {
    stock += card.stock;
    // Uses the card's rounded price, not its value: 3 pieces worth 10.00 at price 3.33 add 9.99.
    value += card.stock * card.price;
  }
  product.stock = product.year.opening = product.month.opening = product.openingStock = stock;
  product.price = priceOf(value, stock, priceDecimals);
}

}  // namespace gm::cards
