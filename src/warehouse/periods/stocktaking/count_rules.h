// The rules of count entry that need no tables: a counted total spread
// over the lot rows of a card, the difference of a count with its price
// and value as the entry screen shows it, the total of a count typed in
// three units, the limit of a counted value, and the sums of a card's lot
// rows that its count row keeps.
//
// A shortage is valued as the close posts it: from the card's lots oldest
// first at their prices, and what the lots do not hold at the card price,
// so the screen never shows a value the close will not post.
//
// Pure functions; the count register (count_register.h) calls them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

// The counted quantities of the lot rows when `counted` is spread over
// them in lot order: each row takes at most its book quantity and the
// last row takes what is left.
std::vector<double> spreadCount(const std::vector<double>& books, double counted);

struct LotSums {
  double counted = 0;
  double value = 0;  // each row's price x counted, rounded to 2 places
};
LotSums lotSums(const std::vector<LotCountRow>& rows);

// A lot of the card as the shortage takes from it.
struct LotHolding {
  double stock = 0;
  double price = 0;
};

struct DifferenceSettings {
  bool perDelivery = false;   // the stocktaking is counted per lot row
  bool lotValuation = false;  // valuation "R"
  int priceDecimals = 2;      // A_ROU
};

struct CountDifference {
  enum class Kind { None, Surplus, Shortage };
  Kind kind = Kind::None;
  double quantity = 0;  // |counted - book|
  double price = 0;     // of a surplus
  double value = 0;
  double countedValue = 0;
};

// The value of a shortage taken from the lots oldest first, each lot's part
// at its price rounded to `priceDecimals`; what the lots do not hold at
// `restPrice`.
double shortageFromLots(double quantity, const std::vector<LotHolding>& lotsOldestFirst, double restPrice,
                        int priceDecimals);

// The difference of the row; `lotsOldestFirst` values a shortage under lot valuation.
CountDifference differenceOf(const CountRow& row, const DifferenceSettings& settings,
                             const std::vector<LotHolding>& lotsOldestFirst);

// The count typed in the basic unit and two further units with their factors.
double unitTotal(double basic, double second, double secondFactor, double third, double thirdFactor);

// The refusal of a counted quantity whose value at the price passes what
// a value field holds ("Wartość większa niż 99,999,999,999,999.99").
std::optional<std::string> countedValueProblem(double counted, double price, int priceDecimals);

// The refusal of a counted quantity: below 0, or with more decimals than
// the card's quantities keep.
std::optional<std::string> countedQuantityProblem(double counted, int quantityDecimals);

// The refusal of deleting a lot row that has a book quantity.
std::optional<std::string> lotDeletionProblem(const LotCountRow& row);

}  // namespace gm::stocktaking
