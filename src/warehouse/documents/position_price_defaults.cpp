/*
 * Finds a price for a position whose price buffer still holds 0. Both proposals return a typed
 * price untouched, then turn a rule into an optional amount, and only their last step makes 0 of a
 * missing price. A level's price goes through the currency conversion, while a stock card's price
 * is used as it stands. The receipt's sale price takes a path of its own, from the purchase price
 * and the product's margin code.
 */
#include "warehouse/documents/position_price_defaults.h"

#include <algorithm>
#include <array>
#include <string>

#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_balance_rules.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/customer_price_list.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using xbase::Value;

constexpr std::array<int, 4> kSaleLevelOrder{4, 3, 2, 1};

// The position of a level number (1, 2, 3, 4, 6) in the product's prices.
std::size_t levelSlot(int level) {
  // The level must be one of kPriceLevelNumbers, since for another number the search gives the
  // slot past the last price. In the order 1, 2, 3, 4, 6 level 6 lies in slot 4, so the number
  // itself cannot be the index.
  const auto found = std::ranges::find(cards::kPriceLevelNumbers, level);
  return static_cast<std::size_t>(found - cards::kPriceLevelNumbers.begin());
}

// The level's price in the currency of the document's year.
std::optional<double> levelPrice(int level) {
  const std::optional<cards::ProductCard> product = productOf(textValue("R_SWW"));
  if (!product) return std::nullopt;
  return inDocumentCurrency(product->levels[levelSlot(level)], trimmedValue("MKCWAL" + std::to_string(level)));
}

// The price the rule names, none when it names none.
std::optional<double> priceByRule(const std::string& rule) {
  // "N" and "K" are taken before the level symbols are tried, so a level whose symbol is one of
  // these letters cannot be reached by a rule.
  if (rule == "N") return std::nullopt;  // "Brak ceny"
  if (rule == "K") {
    const std::optional<cards::StockCard> card = bufferStockCard();
    return card ? std::optional(card->price) : std::nullopt;
  }
  const std::optional<int> level = levelNamedBy(rule, kSaleLevelOrder);
  return level ? levelPrice(*level) : std::nullopt;
}

}  // namespace

std::optional<double> inDocumentCurrency(double amount, std::string_view currency) {
  const std::string from = catalogue::trimmed(std::string(currency));
  // One date serves both the choice of the home currency and the rate, so the two cannot disagree.
  const xbase::Date date = dateValue("R_DATAD").empty() ? xbase::today() : dateValue("R_DATAD");
  const std::string to = currencies::homeCurrency(date);
  if (from.empty() || from == to) return amount;
  return currencies::convert(from, amount, to, date, currencies::RateKind::Average);
}

std::optional<int> levelNamedBy(std::string_view symbol, std::span<const int> levelsInOrder) {
  const std::string wanted = catalogue::trimmed(std::string(symbol));
  if (wanted.empty()) return std::nullopt;
  // The first match wins: with the same symbol on levels 4 and 1, kSaleLevelOrder gives 4.
  for (const int level : levelsInOrder)
    if (trimmedValue("MKCSC" + std::to_string(level)) == wanted) return level;
  return std::nullopt;
}

double receiptSalePrice(double purchasePrice) {
  if (textValue("MEMNALICZ") != "T") return purchasePrice;
  const std::optional<cards::ProductCard> product = productOf(textValue("R_SWW"));
  if (!product) return purchasePrice;
  const std::string rule = textValue("MEMRODZM");
  // An empty rule counts as retail, and a first letter other than "D" as wholesale. "HN" takes the
  // wholesale margin as a mark-up; "D" alone takes the retail margin as a share of the sale price.
  const char kind = rule.starts_with("D") || rule.empty() ? 'D' : 'H';
  cards::RateCodes rates;
  const std::optional<double> percent = rates.percent(kind, kind == 'D' ? product->retailMargin : product->wholesaleMargin);
  if (!percent) return purchasePrice;
  return cards::offeredSellingPrice(purchasePrice, *percent, rule.size() > 1 && rule[1] == 'N', numberValue("MEMZAOK"));
}

double proposedSalePrice() {
  const double typed = numberValue("R_CENA1");
  if (typed != 0) return typed;
  // A listed price ends the search even when it is 0; the rule is asked only when the list has
  // none.
  if (switchOn("MEMCENNIK"))
    if (const std::optional<double> listed = customerListPrice(textValue("R_OPIS"), textValue("R_SWW")))
      return *listed;
  return priceByRule(trimmedValue("MEMWZCENS")).value_or(0);
}

double proposedPurchasePrice() {
  const double typed = numberValue("R_CENA");
  if (typed != 0) return typed;
  return priceByRule(trimmedValue("MEMCENZAK")).value_or(0);
}

void registerPriceDefaults(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("F_CENWZ", [](Args&) { return Value(proposedSalePrice()); }, Reach::Program);
  table.add("F_CENZAK", [](Args&) { return Value(proposedPurchasePrice()); }, Reach::Program);
}

}  // namespace gm::documents
