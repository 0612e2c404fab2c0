/*
 * Computes the prices, values and date of a repricing from plain arguments, touching no table or
 * session value. Rounding decimals are passed in by the caller. Where no acceptable figure exists
 * the result is an empty optional, which callers must test before use.
 */
#include "warehouse/periods/repricing/repricing_rules.h"

#include <cmath>

#include "platform/xbase/rounding.h"

namespace gm::repricing {

double proposedPrice(PriceMethod method, double cardPrice, double purchasePrice, double factor, int priceDecimals) {
  switch (method) {
    case PriceMethod::PurchasePrice: return purchasePrice;
    case PriceMethod::Multiplier: return xbase::xround(cardPrice * factor, priceDecimals);
    case PriceMethod::GivenPrice: break;
  }
  // For a given price, factor is the price itself and is returned unrounded.
  return factor;
}

std::optional<double> sellingPrice(double newPrice, double percent, bool markup, double roundTo) {
  if (!markup && percent >= 100) return std::nullopt;
  // With a price of 80 and 20 percent, a mark-up gives 96 and a margin gives 100, of which 20 is
  // the margin.
  double price = markup ? newPrice * (100 + percent) / 100 : newPrice * 100 / (100 - percent);
  // With roundTo 5, 96 becomes 19 * 5 = 95. A price below roundTo is left alone, as 2 would
  // otherwise round to 0.
  if (roundTo != 0 && price >= roundTo) price = xbase::xround(price / roundTo, 0) * roundTo;
  return xbase::xround(price, 2);
}

std::optional<double> productPriceAfter(double productStock, double productPrice, double cardStock, double oldPrice,
                                        double newPrice, int priceDecimals) {
  if (productStock == 0) return newPrice;
  const double price =
      xbase::xround((productStock * productPrice + cardStock * (newPrice - oldPrice)) / productStock, priceDecimals);
  if (std::fabs(price) >= kLargestAmount) return std::nullopt;
  return price;
}

cards::StockCard repricedCard(cards::StockCard card, double newPrice, cards::Valuation valuation, int valueDecimals) {
  // Must be taken before price and value are overwritten below. Outside lot valuation it is worked
  // out from stock and old price, not from the stored value.
  const double oldValue = valuation == cards::Valuation::Lots ? card.value
                                                              : xbase::xround(card.stock * card.price, valueDecimals);
  const double newValue = xbase::xround(card.stock * newPrice, valueDecimals);
  card.month.receiptValue += newValue - oldValue;
  card.year.receiptValue += newValue - oldValue;
  card.price = newPrice;
  card.value = newValue;
  card.repricing = false;
  card.newPrice = 0;
  return card;
}

xbase::Date repricingDate(xbase::Date today, const cards::WarehouseMonth& month) {
  return today.year() == month.year ? today : xbase::Date::fromYmd(month.year, 12, 31);
}

double valueAfter(const RepricingLine& line, int valueDecimals) {
  // An unchanged price keeps the stored value, so no false difference appears: 3 pieces at 3.33
  // stored as 10.01 stay 10.01 and do not become 9.99.
  return line.newPrice == line.price ? line.value : xbase::xround(line.stock * line.newPrice, valueDecimals);
}

}  // namespace gm::repricing
