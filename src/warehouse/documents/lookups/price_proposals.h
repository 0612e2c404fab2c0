// The sale-price proposals of Tab on the sale price (TAB_CENA1): the price
// computed from the purchase price and the product's margin code - as a
// markup (the second letter of MEMRODZM "N") or as a margin of the sale
// price - rounded to a multiple of MEMZAOK, with its gross form, and the
// product card's prices of every level in use in net and gross form.
//
// A margin of the sale price of 100 % or more has no price (the division
// would be by zero or give a negative price): such a rate is refused and
// the proposal left out.
//
// Pure; the list is shown by the lookup functions (lookup_functions.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace gm::documents {

struct MarginRule {
  bool onPurchasePrice = true;  // MEMRODZM's second letter "N": price × (100 + rate) / 100
  double rounding = 0;          // MEMZAOK: 0 for none
};

// The computed net price; none for a margin of the sale price of 100 % or more.
std::optional<double> computedPrice(double purchasePrice, double rate, const MarginRule& rule);

// A price level of the product card as the proposals need it.
struct LevelPrice {
  bool inUse = false;  // MEMCENAZ, MEMCENAB, MEMCENAH, MEMCENAD, MEMCENAM
  std::string name;    // MKCCENA + level
  double price = 0;
  bool storedGross = false;  // MKCPOBC + level "T"
};

struct ProposalInput {
  double cardPrice = 0;                 // CENAAKT
  std::array<LevelPrice, 5> levels;     // levels 1, 2, 3, 4, 6
  double vatRate = 0;
  std::optional<double> computed;       // computedPrice(...)
  std::optional<double> customerPrice;  // the customer price list's price
};

struct Proposal {
  std::string label;  // PL852
  double value = 0;
};

std::vector<Proposal> priceProposals(const ProposalInput& input);

}  // namespace gm::documents
