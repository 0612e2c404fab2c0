/*
 * Derives the card form's extra figures from plain numbers, with no shared state, and gives 0 or
 * an all-light bar where a zero price, factor or range would leave nothing to divide by.
 */
#include "warehouse/cards/card_display_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/xbase/rounding.h"

namespace gm::cards {
namespace {

constexpr int kBarCells = 20;
constexpr char kDarkShade = static_cast<char>(0xB2);
constexpr char kLightShade = static_cast<char>(0xB0);

bool isZero(double x) { return xbase::tolerantEqual(x, 0); }

}  // namespace

double grossPrice(double net, double vatPercent) { return net * (1 + vatPercent / 100); }

double netPrice(double gross, double vatPercent) { return gross / (1 + vatPercent / 100); }

Margins margins(double levelOne, double price) {
  Margins m;
  if (isZero(price)) return m;
  m.margin = (price - levelOne) / price * 100;
  // With level one at 80 and a price of 100 the margin is 20 and the mark-up 25.
  if (!isZero(levelOne)) m.markup = (price - levelOne) / levelOne * 100;
  return m;
}

std::string marginPicture(int priceWidth, bool currencyColumn) {
  // Width 12 leaves 9 and gets the widest picture, 13 leaves 7 and gets "@E 99.99", 15 leaves 3
  // and gets "9.9".
  const int room = 33 - 2 * priceWidth;
  if (room > 7 && !currencyColumn) return "@E 999.99";
  if (room > 5) return "@E 99.99";
  if (room > 3) return "@E 99.9";
  return "9.9";
}

std::string stockBar(double stock, double minimum, double maximum) {
  const double range = maximum - minimum;
  int dark = 0;
  // Stock 30 between 10 and 50 fills half the range, so 10 cells; stock below the minimum goes
  // negative and is clamped to 0 next.
  if (range > 0) dark = static_cast<int>(xbase::xround(kBarCells * std::min(1.0, (stock - minimum) / range), 0));
  dark = std::clamp(dark, 0, kBarCells);
  return std::string(static_cast<std::size_t>(dark), kDarkShade) +
         std::string(static_cast<std::size_t>(kBarCells - dark), kLightShade);
}

double stockInUnit(double stock, double factor, int quantityDecimals) {
  if (isZero(factor)) return 0;
  const double scale = std::pow(10.0, quantityDecimals);
  // Rounding to 6 places first keeps binary noise from costing a unit: 0.3 / 0.1 comes out just
  // under 3 and would floor to 2.
  return std::floor(xbase::xround(stock / factor * scale, 6)) / scale;
}

}  // namespace gm::cards
