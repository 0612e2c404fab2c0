/*
 * Decides what an approved receipt does to a product's price levels, without touching tables.
 * levelChanges picks the levels to recompute, prices each from the receipt and marks it written,
 * refused or not positive; withLevelChanges then applies the written ones to a copy of the
 * product. followedPurchasePrice is the separate route for a purchase price that follows the
 * receipts.
 */
#include "warehouse/cards/price_levels.h"

#include "platform/xbase/rounding.h"

namespace gm::cards {
namespace {

constexpr char kRaise = '1';

// A flag string that ends before the position counts as flag off.
bool flagAt(const std::string& flags, std::size_t position) {
  return position < flags.size() && flags[position] == kRaise;
}

bool recomputes(int level, documents::DocumentKind kind, const LevelSettings& settings) {
  const LevelRule& rule = settings.levels[static_cast<std::size_t>(level)];
  if (rule.marginKind != 'D' && rule.marginKind != 'H' && rule.marginKind != 'M') return false;
  // The first level answers to its own method and list of kinds; the other levels share
  // receiptKinds.
  if (level == 0) return settings.purchaseMethod == 'M' && kindListed(kind, settings.purchaseKinds);
  return kindListed(kind, settings.receiptKinds);
}

}  // namespace

double ProductRates::margin(char kind) const {
  switch (kind) {
    case 'D': return retail;
    case 'H': return wholesale;
    case 'M': return minimum;
    default: return 0;
  }
}

// Cost 80 with margin 20: way 'M' gives 80 / 80 x 100 = 100, another way 80 + 16 = 96. Gross with
// VAT 23 turns the 100 into 123.
std::optional<double> levelPrice(double receiptPrice, double margin, char way, bool gross, double vat) {
  double price = 0;
  if (way == 'M') {
    // A margin of 100 would divide by zero and a larger one would turn the price negative.
    if (margin >= 100) return std::nullopt;
    price = receiptPrice / (100 - margin) * 100;
  } else {
    price = receiptPrice + receiptPrice * margin / 100;
  }
  if (gross) price = price * (100 + vat) / 100;
  if (!(price > 0)) return std::nullopt;
  return price;
}

// With one flag the comparison is strict, so a price equal to the current one is refused; with
// both flags it is accepted.
bool flagsAccept(double proposed, double current, bool raise, bool lower) {
  if (raise && lower) return true;
  if (raise) return proposed > current;
  if (lower) return proposed < current;
  return true;
}

bool kindListed(documents::DocumentKind kind, std::string_view list) {
  return list.find(documents::kindCode(kind)) != std::string_view::npos;
}

std::vector<LevelChange> levelChanges(const ProductCard& product, const CardPosting& posting,
                                      const LevelSettings& settings, const ProductRates& rates) {
  std::vector<LevelChange> changes;
  if (posting.sign != '+' || !(posting.quantity > 0)) return changes;
  for (int level = 0; level < kPriceLevels; ++level) {
    const bool raise = flagAt(product.levelFlags, static_cast<std::size_t>(level));
    const bool lower = flagAt(product.levelFlags, static_cast<std::size_t>(level + kPriceLevels));
    // A level with neither flag yields no change at all, so flagsAccept is not asked about it
    // here.
    if ((!raise && !lower) || !recomputes(level, posting.kind, settings)) continue;
    const LevelRule& rule = settings.levels[static_cast<std::size_t>(level)];
    const double current = product.levels[static_cast<std::size_t>(level)];
    const std::optional<double> price =
        levelPrice(posting.price, rates.margin(rule.marginKind), rule.way, rule.gross, rates.vat);
    LevelChange change{level, current, price.value_or(0), LevelOutcome::Written};
    if (!price) change.outcome = LevelOutcome::NotPositive;
    else if (!flagsAccept(*price, current, raise, lower)) change.outcome = LevelOutcome::Refused;
    changes.push_back(change);
  }
  return changes;
}

ProductCard withLevelChanges(ProductCard product, std::span<const LevelChange> changes, xbase::Date today) {
  for (const LevelChange& change : changes) {
    if (change.outcome != LevelOutcome::Written) continue;
    product.levels[static_cast<std::size_t>(change.level)] = change.proposed;
    product.levelsChanged = today;
  }
  return product;
}

double followedPurchasePrice(char method, double current, double stockBefore, double quantity, double receiptPrice,
                             int priceDecimals) {
  // A zero old price means there is nothing to average with.
  if (current == 0 || method == 'O') return receiptPrice;
  const double quantities = stockBefore + quantity;
  // Stock -5 and a receipt of 5 would otherwise divide by zero.
  if (quantities == 0) return receiptPrice;
  // Stock 10 at 5.00 and a receipt of 5 at 8.00 give (50 + 40) / 15 = 6.00.
  return xbase::xround((stockBefore * current + quantity * receiptPrice) / quantities, priceDecimals);
}

}  // namespace gm::cards
