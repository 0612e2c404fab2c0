// The older form of the stocktaking and repricing data: before their own
// tables existed the marks on the stock cards (INWENT, PRZEC) were the
// whole of it. The first opening of the tables converts it - every marked
// card gets its row under number "    1", the number register gets "    1"
// with a description of its own - and a number register made afresh gets
// one entry per number found in the rows.
//
// Used by the stocktaking and repricing tables when they open; acts on the
// current context's catalogue; one thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/periods/stocktaking/number_register.h"

namespace gm::stocktaking {

// Whether the file of the catalogue table exists in its directory.
bool tableFileExists(int catalogueNumber);

// The stock cards of unit "M" that `marked` admits, in the cards' first order.
std::vector<cards::StockCard> markedCards(const std::function<bool(const cards::StockCard&)>& marked);

// The entries a number register made afresh gets: one per number, in order.
void addEntriesOf(NumberRegister& list, const std::vector<std::string>& numbers);

}  // namespace gm::stocktaking
