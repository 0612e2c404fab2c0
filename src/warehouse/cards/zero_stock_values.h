// RAP_ZER, the check of stock cards that hold a value with no quantity:
// each of the seven quantity and value pairs (current, opening of the year
// and the month, receipts and issues of the year and the month) whose
// quantity is 0 and value is not is listed under its label. Nothing is
// repaired. One thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

struct ZeroStockValue {
  const char* label;  // UTF-8, as listed
  double value;
};

// The pairs of the card with quantity 0 and a value, in the listed order.
std::vector<ZeroStockValue> valuesWithoutStock(const StockCard& card, int quantityDecimals, int valueDecimals);

// RAP_ZER().
void registerZeroStockValueFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
