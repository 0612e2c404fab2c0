// Selecting warehouse stock cards into a repricing (PCBLOK "BL") with the
// new price proposed by one of the three methods, taking them out again
// (PCBLOK "RE") and the global cancel (REZPC), without screens.
//
// A card is marked (PRZEC true, CENA_NOWA the new price) together with the
// append of its line, and unmarked together with the removal of its line:
// each card is one unit of work (stocktaking/closing_unit.h). The global
// cancel takes the stock cards' file lock first and changes nothing when
// it cannot be had. Acts on the current context's tables; one thread.
#pragma once

#include <string>

#include "warehouse/periods/repricing/repricing_rules.h"
#include "warehouse/periods/stocktaking/card_range.h"
#include "warehouse/periods/stocktaking/stocktaking_selection.h"

namespace gm::repricing {

struct RepricingRequest {
  std::string number;  // five places
  std::string description;
  stocktaking::CardRange cards;
  PriceMethod method = PriceMethod::Multiplier;
  double factor = 1;  // the multiplier, or the price given
};

stocktaking::SelectionResult selectForRepricing(const RepricingRequest& request);
int cancelRepricing(const std::string& number, const stocktaking::CardRange& range);
bool cancelAllRepricings();

}  // namespace gm::repricing
