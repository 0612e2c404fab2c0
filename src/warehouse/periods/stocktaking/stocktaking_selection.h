// Selecting warehouse stock cards into a stocktaking (IWBLOK "BL") and
// taking them out again (IWBLOK "RE", REZIW), without screens.
//
// Selection marks a card (INWENT true, STANFAKT = its stock) and adds its
// count row and, under lot valuation, one per-lot row for each of its lots
// (one row without a lot when it has none); cancellation takes the rows
// away and clears the mark. Each card is one unit of work
// (closing_unit.h), so a card is never left marked without its rows or
// its rows without the mark. The global cancel takes the stock-card file
// lock first and changes nothing when it cannot be had.
//
// Acts on the current context's catalogue tables; one thread.
#pragma once

#include <string>

#include "warehouse/periods/stocktaking/card_range.h"

namespace gm::stocktaking {

struct SelectionRequest {
  std::string number;  // the stocktaking, five places
  CardRange cards;
  std::string kindContains, remarksContains;  // of the product card; empty: any
  bool nonZeroOnly = false;  // only cards whose stock is not 0
  bool zeroCounts = false;   // counts start at 0 instead of the book stock
  bool perLot = false;       // lot valuation: per-lot rows too
};

struct SelectionResult {
  int selected = 0;
  int alreadySelected = 0;  // cards found in a stocktaking already
  bool interrupted = false;  // a card could not be locked: the round stopped there
  bool opened = true;        // the tables could be opened
};

SelectionResult selectCards(const SelectionRequest& request);

// "Ilość zaznaczonych kartotek:" and the count of cards selected earlier.
std::string selectionSummary(const SelectionResult& result);

// Takes the cards of the range out of the stocktaking; the cards done.
int cancelCards(const std::string& number, const CardRange& range);

// REZIW: every card unmarked and the three tables emptied; false (nothing
// changed) when the stock cards or the tables cannot be had.
bool cancelAllStocktakings();

}  // namespace gm::stocktaking
