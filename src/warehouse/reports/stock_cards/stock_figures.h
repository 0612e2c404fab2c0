// The figures the stock-card reports print for one card, as functions of
// the card's values: the stock of a chosen kind (current, end of month,
// start of month, start of year, for sale) with its value, the reserved
// stock with what is free and what is missing, and the stock measured
// against the card's minimum or maximum. Pure functions; the report run
// (stock_report_run.h) and the tests call them.
#pragma once

#include <optional>

#include "warehouse/cards/card_records.h"

namespace gm::reports::stock_cards {

// The stock kinds of report 1, by their letters in the option form.
enum class StockKind : char { Current = 'A', MonthEnd = 'K', MonthStart = 'M', YearStart = 'R', ForSale = 'S' };

struct StockFigure {
  double quantity = 0, value = 0;
  friend bool operator==(const StockFigure&, const StockFigure&) = default;
};

// The quantity of the kind on a warehouse card; with `price` the value is
// price x quantity rounded to `decimals`, without it the card's own value
// fields (for sale: that quantity x the card price, to 2 decimals).
StockFigure stockOfKind(const cards::StockCard& card, StockKind kind, std::optional<double> price, int decimals);

// The quantity of the kind on a product card where no warehouse cards are
// kept (the product card holds no reservations: for sale is its stock).
double productStockOfKind(const cards::ProductCard& product, StockKind kind);

// Report 8: reserved (the display formula), the stock, what is free of
// reservations and what the reservations lack; neither below 0.
struct ReservationFigures {
  double reserved = 0, stock = 0, free = 0, missing = 0;
  friend bool operator==(const ReservationFigures&, const ReservationFigures&) = default;
};
ReservationFigures reservationFigures(double stock, double reserved);

// Reports 3 and 4: the stock measured (current, or what is left to issue),
// the limit and the shortage (below the minimum or maximum) or the excess
// (above the maximum).
enum class LimitCheck { BelowMinimum, BelowMinimumToIssue, BelowMaximum, AboveMaximum };
struct LimitFigures {
  double stock = 0, limit = 0, difference = 0;
  friend bool operator==(const LimitFigures&, const LimitFigures&) = default;
};
// What a limit is measured on: the stock, what of it is left to issue, the
// minimum and the maximum (a warehouse card's, or a product's).
struct LimitedStock {
  double stock = 0, toIssue = 0, minimum = 0, maximum = 0;
};
LimitFigures limitFigures(const LimitedStock& stock, LimitCheck check);
LimitFigures limitFigures(const cards::StockCard& card, LimitCheck check);
// Whether the card belongs in the report of that check.
bool limitBreached(const LimitedStock& stock, LimitCheck check);
bool limitBreached(const cards::StockCard& card, LimitCheck check);

// Report F: how much of the stock a year's usage covers (the first year),
// how much the usage of a second year would cover (none when the usage
// exceeds the stock) and what lies beyond two years.
struct DepreciationFigures {
  double firstYear = 0, secondYear = 0, beyond = 0;
  friend bool operator==(const DepreciationFigures&, const DepreciationFigures&) = default;
};
DepreciationFigures depreciationFigures(double stock, double yearUsage);

// Report G: what is left of the year's opening stock, never below 0.
double leftFromLastYear(const cards::PeriodSums& year);

}  // namespace gm::reports::stock_cards
