/*
 * Applies one posting step to a copy of a stock card, then to a copy of its product card, and
 * returns the changed copies. postToStockCard first moves stock, value and price by the valuation
 * method, then fills period sums, dates, reservations and location. The caller sums the product's
 * stock cards after that step into CardTotals, and postToProductCard takes the product's stock and
 * average price from them.
 */
#include "warehouse/cards/card_posting_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/xbase/rounding.h"

namespace gm::cards {
namespace {

using documents::DocumentKind;
using xbase::xround;

constexpr char kYes = 'T';

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Judged by document kind and sign, not by `receipt`: a PZ with a negative quantity still sets the
// receipt date.
bool setsLastReceipt(const CardPosting& p, bool movementDates) {
  if (p.kind == DocumentKind::PZ) return true;
  return movementDates && ((p.kind == DocumentKind::MM && p.sign == '+') || p.kind == DocumentKind::PW);
}

// `withRs`: the stock card counts RS among the issues that date it; the
// product card does not.
bool setsLastIssue(const CardPosting& p, bool movementDates, bool withRs) {
  if (p.kind == DocumentKind::WZ || (withRs && p.kind == DocumentKind::RS)) return true;
  return movementDates && ((p.kind == DocumentKind::MM && p.sign == '-') || p.kind == DocumentKind::RW);
}

// RW, IN and MM need document reservations switched on as well. A PZ is not handled here: it
// releases expected receipts, which postToStockCard does itself.
bool releasesIssueReservation(const CardPosting& p, const PostingRules& rules) {
  if (!p.reserving) return false;
  switch (p.kind) {
    case DocumentKind::WZ:
    case DocumentKind::WD: return true;
    case DocumentKind::RW:
    case DocumentKind::IN:
    case DocumentKind::MM: return rules.documentReservations;
    default: return false;
  }
}

// The quantity's sign does not matter and the rest never falls below 0: 5 reserved less -2 leaves
// 3, 3 reserved less 5 leaves 0.
double released(double reserved, double quantity) { return std::max(0.0, reserved - std::fabs(quantity)); }

// Value over stock at the price decimals, or the posting price when the stock is 0.
double quotientPrice(double value, double stock, double postingPrice, int decimals) {
  return stock == 0 ? postingPrice : xround(value / stock, decimals);
}

void valueByMethod(StockCard& card, const CardPosting& p, const PostingRules& rules, double lotStock) {
  const double change = p.stockChange();
  const Roundings& r = rules.roundings;
  switch (rules.valuation) {
    case Valuation::Average:
      // The tolerance catches floating-point remainders: 0.3 - 0.1 - 0.2 is not exactly 0 and
      // would otherwise leave a sliver of stock.
      if (!p.receipt && xbase::tolerantEqual(card.stock + change, 0, r.quantity)) {
        card.price = p.price;
        card.stock = 0;
        card.value = 0;
        return;
      }
      if (p.receipt) {
        const double stock = xround(card.stock + change, r.quantity);
        // Uses the stock and value from before the step, so it must come ahead of the two updates
        // below: 10 pieces worth 100 plus 5 at 13 give 165 / 15 = 11.
        card.price = quotientPrice(card.value + change * p.price, stock, p.price, r.price);
      }
      card.stock += change;
      card.value = xround(card.value + change * p.price, 2);
      return;
    case Valuation::Lots:
      card.stock = xround(card.stock + change, r.quantity);
      card.value += p.direction * xround(p.quantity * p.price, r.price);
      // Stock and value are already moved here: 4 pieces worth 40 less 1 at 12 leave 28 / 3 =
      // 9.33. Once the lots are empty the card keeps its last price.
      if (lotStock != 0) card.price = quotientPrice(card.value, card.stock, p.price, r.price);
      return;
    case Valuation::FixedPrice:
      if (p.repricing() && p.direction > 0) card.price = p.price;
      card.stock += change;
      card.value += change * p.price;
      return;
  }
}

}  // namespace

std::optional<Valuation> readValuation(std::string_view parameter) {
  if (parameter == "S") return Valuation::Average;
  if (parameter == "R") return Valuation::Lots;
  if (parameter == "E") return Valuation::FixedPrice;
  return std::nullopt;
}

StockCard postToStockCard(StockCard card, const CardPosting& p, const PostingRules& rules, double lotStock) {
  valueByMethod(card, p, rules, lotStock);
  const PostingMonth month = postingMonth(p.documentDate, rules.month);
  if (month.intoWarehouseMonth) {
    const double amount = xround(p.quantity * p.price, rules.roundings.value);
    for (PeriodSums* sums : {&card.month, &card.year}) {
      if (p.receiptSide()) {
        sums->receiptQuantity += p.quantity;
        sums->receiptValue += amount;
      } else {
        sums->issueQuantity += p.quantity;
        sums->issueValue += amount;
      }
    }
  } else {
    card.laterTurnover.assign(1, kYes);
  }
  if (setsLastReceipt(p, rules.movementDates)) card.lastReceipt = p.documentDate;
  if (setsLastIssue(p, rules.movementDates, true)) card.lastIssue = p.documentDate;
  if (releasesIssueReservation(p, rules)) card.reserved.issues = released(card.reserved.issues, p.quantity);
  if (p.kind == DocumentKind::PZ && rules.receiptReservations && p.reserving)
    card.reserved.receipts = released(card.reserved.receipts, p.quantity);
  // A location the card already has is kept; fields are padded, so one of spaces counts as empty.
  if (isBlank(card.location)) card.location = p.location;
  return card;
}

double averagePrice(const CardTotals& totals, int priceDecimals) {
  return totals.stock == 0 ? 0 : xround(totals.value / totals.stock, priceDecimals);
}

ProductCard postToProductCard(ProductCard product, const CardPosting& p, const CardTotals& totals,
                              const PostingRules& rules) {
  // A product without a price takes the posting price under each method. After that a fixed price
  // is left alone here, and an average of 0 does not overwrite the price.
  if (product.price == 0) {
    product.price = p.price;
  } else if (rules.valuation != Valuation::FixedPrice) {
    const double average = averagePrice(totals, rules.roundings.price);
    if (average != 0) product.price = average;
  }
  if (postingMonth(p.documentDate, rules.month).intoWarehouseMonth) {
    for (PeriodQuantities* sums : {&product.month, &product.year})
      (p.receiptSide() ? sums->receipts : sums->issues) += p.quantity;
  }
  if (setsLastReceipt(p, rules.movementDates)) product.lastReceipt = p.documentDate;
  if (setsLastIssue(p, rules.movementDates, false)) product.lastIssue = p.documentDate;
  product.stock = totals.stock;
  return product;
}

ProductCard newProductCard(std::string index, double price, xbase::Date today, std::string levelFlags) {
  ProductCard product;
  product.index = std::move(index);
  product.levelFlags = std::move(levelFlags);
  product.price = price;
  product.created = today;
  product.goods.assign(1, kYes);
  return product;
}

}  // namespace gm::cards
