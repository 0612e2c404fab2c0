// The lot rows of a card counted per delivery: one counted total spread
// over them in lot order (SPECROZPIS, F4 of the count register), and the
// card's count row kept at the sums of its lot rows after every change.
//
// Rows are record-locked before they are changed and released after;
// nothing is written when a lock cannot be had. Acts on the open count
// tables of the current context (aliases IM and IWKMP); one thread.
#pragma once

#include <cstdint>
#include <string>

#include "warehouse/periods/stocktaking/count_rules.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

// What a lot row without a lot takes from its card when one is added.
struct CardBasis {
  double price = 0;
  std::string unitOfMeasure;
  std::string location;
};

// Spreads `counted` over the lot rows of the count row at `rowRecno`
// (adding one row without a lot when the card has none yet) and sets the
// count row's STANFAKT and WARTFAKT to their sums. False when a row could
// not be locked (nothing changed then).
bool spreadOverLotRows(std::uint32_t rowRecno, double counted, const CardBasis& basis);

// Sets the count row's STANFAKT and WARTFAKT to the sums of its lot rows,
// leaving out the lot row `without` (a row being deleted; 0 for none).
bool resumCountRow(std::uint32_t rowRecno, std::uint32_t without = 0);

}  // namespace gm::stocktaking
