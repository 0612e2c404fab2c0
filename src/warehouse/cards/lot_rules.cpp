/*
 * Decides how receipts, prices and issues fall on the lots of one card, without storing anything.
 * compareLots sets the order both when sorting and when looking for the highest number.
 * planLotIssue does not sort, so its caller must pass lots already ordered. A rule that cannot be
 * met comes back as no value or as an uncovered plan.
 */
#include "warehouse/cards/lot_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/xbase/rounding.h"
#include "warehouse/cards/lot_code.h"

namespace gm::cards {

void sortLots(std::vector<Lot>& lots) {
  std::ranges::stable_sort(lots, [](const Lot& a, const Lot& b) { return compareLots(a.number, b.number) < 0; });
}

std::optional<std::size_t> lotToTopUp(LotList lots, std::string_view named, double price) {
  if (named.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  for (std::size_t i = 0; i < lots.size(); ++i)
    if (lots[i].number == named && xbase::tolerantEqual(lots[i].purchasePrice, price)) return i;
  return std::nullopt;
}

std::optional<std::string> newLotNumber(LotList lots, xbase::Date date) {
  const std::optional<std::string> code = lotDateCode(date);
  if (!code) return std::nullopt;
  const Lot* last = nullptr;
  // Keeps the highest number that bears this date's code, so the list need not be sorted here.
  for (std::size_t i = 0; i < lots.size(); ++i)
    if (const Lot& lot = lots[i]; lot.number.compare(0, kLotCodeWidth, *code) == 0 && (!last || compareLots(lot.number, last->number) > 0))
      last = &lot;
  return nextLotNumber(*code, last ? std::optional<std::string_view>(last->number) : std::nullopt);
}

std::optional<double> lotSalePrice(double purchasePrice, double percent, bool markup, double roundTo) {
  double price = 0;
  if (markup) {
    price = purchasePrice * (100 + percent) / 100;
  } else {
    // At 100 percent the margin formula divides by zero, and above it the price turns negative. A
    // price of 80 at 20 percent gives 96 as a mark-up and 100 as a margin.
    if (percent >= 100) return std::nullopt;
    price = purchasePrice * 100 / (100 - percent);
  }
  if (roundTo != 0 && price >= roundTo) price = xbase::xround(price / roundTo, 0) * roundTo;
  if (!(price > 0)) return std::nullopt;
  return price;
}

LotIssuePlan planLotIssue(LotList lots, double quantity, std::optional<std::size_t> named,
                          int quantityDecimals) {
  LotIssuePlan plan;
  const std::size_t start = named.value_or(0);
  // With stocks 5, 3, 4, lot 1 named and 6 wanted, 3 + 4 = 7 is available; 3 come from lot 1, then
  // 3 from lot 0.
  for (std::size_t i = start; i < lots.size(); ++i) plan.available += lots[i].stock;
  double wanted = std::fabs(quantity);
  if (lots.empty() || xbase::tolerantGreater(wanted, plan.available, quantityDecimals)) return plan;
  plan.covered = true;
  std::vector<double> left;
  left.reserve(lots.size());
  for (std::size_t i = 0; i < lots.size(); ++i) left.push_back(lots[i].stock);
  auto takeFrom = [&](std::size_t i) {
    if (!xbase::tolerantGreater(left[i], 0, quantityDecimals)) return;
    const double take = std::min(wanted, left[i]);
    plan.takes.push_back({i, take});
    // The reduced remainder makes the later pass skip a named lot already emptied.
    left[i] = xbase::xround(left[i] - take, quantityDecimals);
    wanted = xbase::xround(wanted - take, quantityDecimals);
  };
  if (named) takeFrom(*named);
  for (std::size_t i = 0; i < lots.size() && xbase::tolerantGreater(wanted, 0, quantityDecimals); ++i) takeFrom(i);
  return plan;
}

}  // namespace gm::cards
