// The warehouse stock cards a selection round takes: those of one
// warehouse (every warehouse when none is given) from the lower index
// bound up to the upper one, in warehouse and index order. An upper bound
// compares only as many leading characters as it has, so the bound "AB"
// lets "AB0001" and "ABZ" pass, as the users expect of index bounds.
//
// Read without locks (each card is locked by its own unit); used by the
// stocktaking and repricing selections and cancellations. One thread.
#pragma once

#include <string>
#include <vector>

#include "library/catalogue/table_records.h"
#include "warehouse/cards/card_store.h"

namespace gm::stocktaking {

struct CardRange {
  std::string warehouse;  // padded as the cards hold it; empty: every warehouse
  std::string from, to;   // trimmed index bounds; empty: open
};

// Whether the index lies within the bounds.
bool indexWithin(const std::string& index, const CardRange& range);

std::vector<catalogue::Held<cards::StockCard>> cardsInRange(cards::CardStore& store, const CardRange& range);

}  // namespace gm::stocktaking
