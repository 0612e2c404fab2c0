// The figures the card form shows beside what is stored: a price in its
// other tax form, the margin and the mark-up of a price level over level
// 1, the picture they are shown with, the stock bar between the minimum
// and the maximum, and a stock in another unit.
//
// Pure functions. A margin is negative when the price is below level 1;
// a margin too wide for its picture shows as TRANSFORM's overflow, as the
// card form always showed it.
#pragma once

#include <string>

namespace gm::cards {

// A net price with VAT added, and a gross price with it taken off.
double grossPrice(double net, double vatPercent);
double netPrice(double gross, double vatPercent);

struct Margins {
  double margin = 0;  // %m: (p - p1) / p * 100, 0 when p is 0
  double markup = 0;  // %n: (p - p1) / p1 * 100, 0 when p1 or p is 0
};
// `levelOne` and `price` are net prices.
Margins margins(double levelOne, double price);

// The picture of the margins for a price width: "9.9", or wider when the
// row leaves room (33 - 2 * width above 3, 5, 7; the widest only without
// the currency column).
std::string marginPicture(int priceWidth, bool currencyColumn);

// Twenty cells: as many dark-shade characters as the stock fills of the
// range from the minimum to the maximum (none without a range), then
// light-shade characters, in PL852.
std::string stockBar(double stock, double minimum, double maximum);

// The stock in a unit of `factor` base units, rounded down to the
// quantity decimals; 0 when the factor is 0.
double stockInUnit(double stock, double factor, int quantityDecimals);

}  // namespace gm::cards
