// KONTR_DUP, the control of the stock cards run first by KAKONTR: a card
// whose unit letter WYR is not "M" (a repair sets it), and a card with the
// warehouse and index of the card before it, a duplicate (a repair, on the
// user's word for each, adds the duplicate's stock and values into the
// first card of the key and deletes it, both in one card unit).
//
// Called by product_sum_checks and by name; needs the console for its
// questions; one thread.
#pragma once

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The first card of a key after a duplicate is added into it: the
// duplicate's minimum, maximum, card price and opening stock and value
// where it has them, and the sums of the stock, the values, the
// reservations and the period quantities and values.
StockCard mergedDuplicate(StockCard first, const StockCard& duplicate);

// The control in check or repair form, with its messages; false when Esc
// stopped it before the last card.
bool checkStockCardDuplicates(bool repair);

// KONTR_DUP(mode).
void registerStockCardDuplicateFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
