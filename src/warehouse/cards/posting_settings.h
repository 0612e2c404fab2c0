// The session parameters the card side of posting reads, taken once per
// run from the module's memory variables: the valuation method
// (MKCKMCENA), the roundings (A_ROU1, A_ROU2, A_ROU), the warehouse month
// (MKCMC), the movement dates and reservation switches (MEMWRUCH,
// MEMREZDOK, MKCREZPZ), the price-level rules (MKCMAR n, MKCPOBC n,
// MKCCENA n, MEMCEZKP, MEMCENAZKP, MKCCZAK), the lot sale price by margin
// (MEMNALICZ, MEMRODZM, MEMZAOK), the level flags of new products
// (MEMZMCEN), the session user's number and today.
//
// Reads the current context; one thread.
#pragma once

#include <optional>
#include <string>

#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/price_levels.h"

namespace gm::cards {

// A new lot's sale price from the product's margin when the position has none.
struct LotSalePricing {
  bool on = false;         // MEMNALICZ "T"
  char marginKind = 'D';   // MEMRODZM's first letter "D" retail, else "H" wholesale
  bool markup = false;     // MEMRODZM's second letter "N"
  double roundTo = 0;      // MEMZAOK
};

struct PostingSettings {
  PostingRules rules;
  LevelSettings levels;
  LotSalePricing lotSalePrice;
  std::string newProductFlags;  // MEMZMCEN: the level flags of a product made by posting
  std::string user;  // the session user's number (LASTUZ)
  xbase::Date today;
};

// None (with no message) when the valuation method or the warehouse month
// cannot be read.
std::optional<PostingSettings> postingSettingsFromSession();

}  // namespace gm::cards
