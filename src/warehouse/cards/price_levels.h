// The price levels of a product card and what an approved receipt does to
// them.
//
// A level is recomputed from the receipt price when its rule (MKCMAR n)
// names a margin kind - "D" retail, "H" wholesale, "M" minimum, each the
// product's margin code in the rate codes - and a way: "M" margin on the
// selling price (c / (100 - p) x 100) or "N" mark-up on the cost
// (c + c x p / 100); a gross level adds the product's VAT. The level's two
// flags in ZMCEN (raise at position n, lower at n + 5) decide whether the
// new price is written; a refused price is logged. A price that is not
// positive - a margin of 100 % or more, a division by zero - is never
// written: it is refused and logged as such.
//
// Level 1 (the purchase price) is recomputed only under purchase-price
// method "M" for the kinds of MEMCENAZKP; methods "O" and "S" make it follow
// the receipts instead (followedPurchasePrice). Pure functions.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/cards/card_records.h"

namespace gm::cards {

// One level's parameters: MKCMAR n (margin kind, way), MKCPOBC n, MKCCENA n.
struct LevelRule {
  char marginKind = 'N';  // "N" never recompute, "D", "H", "M"
  char way = 'M';         // "M" margin, "N" mark-up
  bool gross = false;
  std::string name;
};

struct LevelSettings {
  std::array<LevelRule, kPriceLevels> levels;
  std::string receiptKinds = "PZPWMM";  // MEMCEZKP: kinds that recompute levels 2 to 6
  std::string purchaseKinds = "PZ";     // MEMCENAZKP: kinds that recompute or follow level 1
  char purchaseMethod = 'N';            // MKCCZAK: "M" recompute level 1, "O" last, "S" averaged
};

// The product's percentages from the rate codes: its margins by kind and VAT.
struct ProductRates {
  double retail = 0, wholesale = 0, minimum = 0;
  double vat = 0;
  // The margin of kind "D", "H" or "M" (0 for another).
  double margin(char kind) const;
};

// The price a level gets from a receipt price; none when it is not positive.
std::optional<double> levelPrice(double receiptPrice, double margin, char way, bool gross, double vat);

// Whether the ZMCEN flags let `proposed` replace `current`.
bool flagsAccept(double proposed, double current, bool raise, bool lower);

enum class LevelOutcome { Written, Refused, NotPositive };

struct LevelChange {
  int level = 0;  // 0-based position in kPriceLevelNumbers
  double current = 0;
  double proposed = 0;  // 0 when no positive price came out
  LevelOutcome outcome = LevelOutcome::Written;
};

// The levels the receipt recomputes and what becomes of each (none for a
// posting that is not a "+" position with a positive quantity).
std::vector<LevelChange> levelChanges(const ProductCard& product, const CardPosting& posting,
                                      const LevelSettings& settings, const ProductRates& rates);

// The product with the written changes and, when any was written, the date
// of the change.
ProductCard withLevelChanges(ProductCard product, std::span<const LevelChange> changes, xbase::Date today);

// Level 1 following a receipt (methods "O" and "S"): the receipt price, or
// the stock-weighted average of the old price and the receipt price, the
// stock being the product's before the posting; a zero old price or a zero
// sum of quantities takes the receipt price.
double followedPurchasePrice(char method, double current, double stockBefore, double quantity, double receiptPrice,
                             int priceDecimals);

// Whether a two-letter kind is among the kinds of a parameter list.
bool kindListed(documents::DocumentKind kind, std::string_view list);

}  // namespace gm::cards
