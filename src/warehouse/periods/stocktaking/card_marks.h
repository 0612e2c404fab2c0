// Clearing the stocktaking or repricing mark of every stock card at once
// (the global cancels), under the stock cards' file lock taken first: when
// it cannot be had nothing is changed, so no card is left marked without
// its rows or holding rows without its mark by a cancel that stopped.
//
// Used by the stocktaking's and the repricing's global cancel; one thread.
#pragma once

#include <functional>

#include "warehouse/cards/card_store.h"

namespace gm::stocktaking {

// `clear` changes a card and says whether it did; false when the file
// lock was not had.
bool clearMarksUnderFileLock(cards::CardStore& store, const std::function<bool(cards::StockCard&)>& clear);

}  // namespace gm::stocktaking
