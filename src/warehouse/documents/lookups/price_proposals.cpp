/*
 * Builds the rows of a sale-price list in a fixed order: the card price, the levels in use first
 * net and then gross, the computed price net and gross, and the customer's price last. A row whose
 * value is absent or whose level is not in use is left out.
 */
#include "warehouse/documents/lookups/price_proposals.h"

#include <cmath>

#include "library/catalogue/text_utilities.h"

namespace gm::documents {
namespace {

double cents(double value) { return std::round(value * 100) / 100; }

}  // namespace

std::optional<double> computedPrice(double purchasePrice, double rate, const MarginRule& rule) {
  double price = 0;
  if (rule.onPurchasePrice) {
    price = purchasePrice * (100 + rate) / 100;
  } else {
    if (rate >= 100) return std::nullopt;
    // A purchase price of 80 at rate 20 gives 80 × 100 / 80 = 100 here, where the markup branch
    // gives 96.
    price = purchasePrice * 100 / (100 - rate);
  }
  // A price below the rounding unit stays as it is, since it could round to 0: with rounding 5, 12
  // becomes 10 but 2 stays 2.
  if (rule.rounding != 0 && price >= rule.rounding) price = std::round(price / rule.rounding) * rule.rounding;
  return price;
}

std::vector<Proposal> priceProposals(const ProposalInput& input) {
  using catalogue::padded;
  using catalogue::polish;
  std::vector<Proposal> proposals{{"Kartotekowa z KP        ", input.cardPrice}};
  const double vat = 1 + input.vatRate / 100;
  for (const bool gross : {false, true})
    for (const LevelPrice& level : input.levels) {
      if (!level.inUse) continue;
      const double net = level.storedGross ? level.price / vat : level.price;
      const double grossPrice = level.storedGross ? level.price : level.price * vat;
      proposals.push_back({padded(level.name, 10) + (gross ? "  z KP-brutto " : "  z KP-netto  "),
                           gross ? grossPrice : net});
    }
  if (input.computed) {
    proposals.push_back({"Wyliczona               ", *input.computed});
    proposals.push_back({"Wyliczona brutto (VAT)  ", cents(*input.computed * vat)});
  }
  if (input.customerPrice) proposals.push_back({"Z cennika indywidualnego", *input.customerPrice});
  return proposals;
}

}  // namespace gm::documents
