/*
 * Turns counted and book figures into quantities, values and refusals, using nothing but the
 * arguments. differenceOf is the centre: it picks surplus or shortage, takes the row's own counted
 * value for a per-delivery count, and calls shortageFromLots only under lot valuation. The
 * functions ending in Problem return nullopt when the input may stand, otherwise the message.
 */
#include "warehouse/periods/stocktaking/count_rules.h"

#include <algorithm>
#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"

namespace gm::stocktaking {

namespace {

constexpr double kLargestValue = 100000000000000.0;

}  // namespace

// Books 5 and 3 with 10 counted give 5 and 5; with 6 counted they give 5 and 1. A negative book
// quantity takes nothing, and an empty list stays empty.
std::vector<double> spreadCount(const std::vector<double>& books, double counted) {
  std::vector<double> counts(books.size(), 0.0);
  double left = counted;
  for (std::size_t i = 0; i < books.size(); ++i) {
    counts[i] = std::max(0.0, std::min(books[i], left));
    left -= counts[i];
  }
  if (!counts.empty() && left > 0) counts.back() += left;
  return counts;
}

LotSums lotSums(const std::vector<LotCountRow>& rows) {
  LotSums sums;
  for (const LotCountRow& row : rows) {
    sums.counted += row.counted;
    // Rounding per row matters: three rows of 1 at 1.234 sum to 3.69, not 3.70.
    sums.value += xbase::xround(row.price * row.counted, 2);
  }
  sums.value = xbase::xround(sums.value, 2);
  return sums;
}

// A shortage of 7 over lots of 4 at 2.00 and 2 at 3.00, with restPrice 2.50, is 8 + 6 + 2.50 =
// 16.50. Lots with negative stock are passed over.
double shortageFromLots(double quantity, const std::vector<LotHolding>& lotsOldestFirst, double restPrice,
                        int priceDecimals) {
  double value = 0, left = quantity;
  for (const LotHolding& lot : lotsOldestFirst) {
    if (left <= 0) break;
    const double part = std::min(left, std::max(0.0, lot.stock));
    value += xbase::xround(part * lot.price, priceDecimals);
    left -= part;
  }
  if (left > 0) value += xbase::xround(left * restPrice, priceDecimals);
  return xbase::xround(value, 2);
}

CountDifference differenceOf(const CountRow& row, const DifferenceSettings& s,
                             const std::vector<LotHolding>& lotsOldestFirst) {
  CountDifference d;
  d.quantity = std::fabs(row.counted - row.book);
  if (d.quantity == 0) {
    d.countedValue = s.perDelivery ? row.countedValue : row.bookValue;
    return d;
  }
  if (row.counted > row.book) {
    d.kind = CountDifference::Kind::Surplus;
    if (s.perDelivery) {
      d.value = row.countedValue - row.bookValue;
      // The price is derived from the value here: book 10 worth 50, counted 12 worth 65, gives 15
      // / 2 = 7.50. The divisor is above zero in this branch.
      d.price = xbase::xround(d.value / (row.counted - row.book), s.priceDecimals);
      d.countedValue = row.countedValue;
    } else {
      d.price = row.surplusPrice;
      d.value = xbase::xround(d.quantity * row.surplusPrice, s.priceDecimals);
      d.countedValue = xbase::xround(row.bookValue + (row.counted - row.book) * row.surplusPrice, 2);
    }
    return d;
  }
  d.kind = CountDifference::Kind::Shortage;
  if (s.perDelivery) {
    d.value = row.bookValue - row.countedValue;
    d.countedValue = row.countedValue;
    return d;
  }
  if (!s.lotValuation) {
    d.value = xbase::xround(d.quantity * row.price, s.priceDecimals);
    d.countedValue = xbase::xround(row.counted * row.price, s.priceDecimals);
    return d;
  }
  d.value = shortageFromLots(d.quantity, lotsOldestFirst, row.price, s.priceDecimals);
  // Subtracting keeps counted value and shortage adding up to the book value.
  d.countedValue = row.bookValue - d.value;
  return d;
}

double unitTotal(double basic, double second, double secondFactor, double third, double thirdFactor) {
  return basic + second * secondFactor + third * thirdFactor;
}

std::optional<std::string> countedValueProblem(double counted, double price, int priceDecimals) {
  if (xbase::xround(counted * price, priceDecimals) > kLargestValue)
    return catalogue::polish("Wartość większa niż 99,999,999,999,999.99");
  return std::nullopt;
}

std::optional<std::string> countedQuantityProblem(double counted, int quantityDecimals) {
  if (counted < 0) return catalogue::polish("Stan faktyczny nie może być ujemny");
  // With 2 decimals 1.25 passes and 1.255 is refused, since rounding changes it.
  if (xbase::xround(counted, quantityDecimals) != counted)
    return catalogue::polish("Za dużo miejsc po przecinku");
  return std::nullopt;
}

std::optional<std::string> lotDeletionProblem(const LotCountRow& row) {
  // Only a row without book stock may go; the others are counted as 0 instead.
  if (row.book == 0) return std::nullopt;
  return catalogue::polish(
      "Nie można skasować tej dostawy;jeśli brak jej w magazynie wstaw 0 jako stan faktyczny!");
}

}  // namespace gm::stocktaking
