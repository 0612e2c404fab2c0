/*
 * Works out the figures of one card from its stored sums, without keeping any state between calls.
 * The limit functions that take a warehouse card first reduce it to a LimitedStock, so cards and
 * products go through the same comparisons. limitBreached decides whether a line belongs in the
 * report and limitFigures gives its numbers; the two must be changed together, because the
 * difference is above 0 exactly when the limit is breached.
 */
#include "warehouse/reports/stock_cards/stock_figures.h"

#include <algorithm>

#include "platform/xbase/numbers.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::reports::stock_cards {

namespace {

// Not cut off at 0: a stock of 5 with 8 reserved gives -3, which counts as below a minimum of 0.
double signedToIssue(const cards::StockCard& card) {
  return card.stock - cards::reservedForDisplay(card.reserved);
}

LimitedStock limitedStockOf(const cards::StockCard& card) {
  return {card.stock, signedToIssue(card), card.minimum, card.maximum};
}

}  // namespace

StockFigure stockOfKind(const cards::StockCard& card, StockKind kind, std::optional<double> price, int decimals) {
  StockFigure own;
  switch (kind) {
    case StockKind::Current: own = {card.stock, card.value}; break;
    case StockKind::MonthEnd:
      own = {card.month.openingQuantity + card.month.receiptQuantity - card.month.issueQuantity,
             card.month.openingValue + card.month.receiptValue - card.month.issueValue};
      break;
    case StockKind::MonthStart: own = {card.month.openingQuantity, card.month.openingValue}; break;
    case StockKind::YearStart: own = {card.year.openingQuantity, card.year.openingValue}; break;
    case StockKind::ForSale: {
      const double quantity = cards::availableToIssue(card);
      own = {quantity, xbase::roundHalfAway(quantity * card.price, 2)};
      break;
    }
  }
  // Replaces the value for every kind, for sale included. The test is whether a price was given,
  // so a given price of 0 makes the value 0. A month's end of 10 + 5 - 3 = 12 at 2.50 gives 30.00.
  if (price) own.value = xbase::roundHalfAway(*price * own.quantity, decimals);
  return own;
}

double productStockOfKind(const cards::ProductCard& product, StockKind kind) {
  switch (kind) {
    case StockKind::Current: return product.stock;
    case StockKind::MonthEnd: return product.month.opening + product.month.receipts - product.month.issues;
    case StockKind::MonthStart: return product.month.opening;
    case StockKind::YearStart: return product.year.opening;
    case StockKind::ForSale: return product.stock;
  }
  return 0;
}

ReservationFigures reservationFigures(double stock, double reserved) {
  // At most one of the last two is above 0: stock 5 with 8 reserved leaves 0 free and 3 missing.
  return {reserved, stock, std::max(0.0, stock - reserved), std::max(0.0, reserved - stock)};
}

LimitFigures limitFigures(const LimitedStock& s, LimitCheck check) {
  switch (check) {
    case LimitCheck::BelowMinimum: return {s.stock, s.minimum, s.minimum - s.stock};
    case LimitCheck::BelowMinimumToIssue: return {s.toIssue, s.minimum, s.minimum - s.toIssue};
    case LimitCheck::BelowMaximum: return {s.stock, s.maximum, s.maximum - s.stock};
    case LimitCheck::AboveMaximum: return {s.stock, s.maximum, s.stock - s.maximum};
  }
  return {};
}

LimitFigures limitFigures(const cards::StockCard& card, LimitCheck check) {
  return limitFigures(limitedStockOf(card), check);
}

// The comparisons are strict, so a stock equal to its limit is not breached. A limit of 0 is
// compared like any other.
bool limitBreached(const LimitedStock& s, LimitCheck check) {
  switch (check) {
    case LimitCheck::BelowMinimum: return s.stock < s.minimum;
    case LimitCheck::BelowMinimumToIssue: return s.toIssue < s.minimum;
    case LimitCheck::BelowMaximum: return s.stock < s.maximum;
    case LimitCheck::AboveMaximum: return s.stock > s.maximum;
  }
  return false;
}

bool limitBreached(const cards::StockCard& card, LimitCheck check) {
  return limitBreached(limitedStockOf(card), check);
}

// The three parts add up to the stock. Stock 10 with usage 4 gives 4, 4 and 2; usage 7 gives 7, 3
// and 0; usage 12 gives 10, 0 and 0.
DepreciationFigures depreciationFigures(double stock, double yearUsage) {
  const double firstYear = std::min(yearUsage, stock);
  const double secondYear = yearUsage > stock ? 0 : std::min(yearUsage, stock - firstYear);
  return {firstYear, secondYear, stock - firstYear - secondYear};
}

double leftFromLastYear(const cards::PeriodSums& year) {
  return std::max(0.0, year.openingQuantity + year.receiptQuantity - year.issueQuantity);
}

}  // namespace gm::reports::stock_cards
