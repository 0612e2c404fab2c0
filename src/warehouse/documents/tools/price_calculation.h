// KALK_CENN (all positions of the current receipt) and KALK_CENP (the
// current position): the five price levels of each position's product
// proposed from the document price by the levels' rules (as approval would
// compute them, without the change flags), shown beside the card's levels
// with their margins and profits; a proposal may be edited through its
// price, margin or profit; End writes the proposals into the product cards.
//
// Refused to a user from whom MEMBEZCEN hides prices.
// The cards are written together; a card held by another workstation
// keeps its prices and is named to the user. Needs the console; one thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/cards/price_levels.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

using LevelPrices = std::array<double, cards::kPriceLevels>;

// The proposals for a position of the document price on the product.
LevelPrices proposedLevels(const cards::ProductCard& product, double documentPrice,
                           const cards::LevelSettings& settings, const cards::ProductRates& rates);

// The margin of a price over the document price, on the document price
// (the "Mar:" row) or on the price (the edit); 0 for a divisor of 0.
double marginOnCost(double price, double documentPrice);
double marginOnPrice(double price, double documentPrice);
// The price of a margin on the price: document price x 100 / (100 - margin).
double priceOfMargin(double margin, double documentPrice);

struct CalculatedPosition {
  std::string index;
  double documentPrice = 0;
  LevelPrices proposals{};
};

// End: the proposals into the product cards; the indexes whose cards could
// not be locked (they keep their prices).
std::vector<std::string> writeLevelPrices(const std::vector<CalculatedPosition>& positions);

// KALK_CENN, KALK_CENP.
void registerPriceCalculation(xbase::FunctionTable& table);

}  // namespace gm::documents
