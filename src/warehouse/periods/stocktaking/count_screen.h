// The screen of count entry: the frame of the count register (the labels
// of the card, the boxes "STAN AKTUALNY" and "STAN FAKTYCZNY" and the box
// of the difference below them), one count row painted into it, and the
// difference of a count as count_rules.h computes it.
//
// Prices and values are left out for a user who may not see them
// (cards::pricesHidden). Called by the count register's hooks; needs the
// console and the current context's pictures (MEMIL, MEMGR, MEMWAR); one
// thread.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "warehouse/periods/stocktaking/count_rules.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

// The rows and columns of the editable values, shared with the count form.
namespace count_layout {
inline constexpr int kCountedRow = 14, kCountedCol = 56;
inline constexpr int kSurplusPriceRow = 16, kSurplusPriceCol = 44;
inline constexpr int kWarehouseRow = 6, kWarehouseCol = 6, kIndexCol = 19, kPriceCol = 60;
}  // namespace count_layout

// The units of the card's product, as the screen shows them.
struct ProductUnits {
  std::string first, second, third;
  double secondFactor = 0, thirdFactor = 0;
};

void paintCountFrame(console::Console& console);
// The row with the stocktaking's number and description; the difference
// unless `adding`.
void paintCountRow(console::Console& console, const CountRow& row, const std::string& description,
                   const ProductUnits& units, const CountDifference& difference, bool adding);
void paintDifference(console::Console& console, const CountDifference& difference, const std::string& unit);

}  // namespace gm::stocktaking
