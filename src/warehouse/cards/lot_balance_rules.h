// The rules of the lots register (the list of deliveries of a stock
// card under lot valuation): the exact conversion of a quantity entered in
// a delivery unit, a lot number's uniqueness on its card, the selling
// price offered for a lot, and the opening-balance re-sum - a card's stock,
// value and price from its lots, a product's from its stock cards.
//
// Pure functions; opening_lots.h applies them under the records' locks.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// The refusal of a quantity `q` of a delivery unit with `factor` base units
// when q x factor, rounded to the quantity decimals, does not convert back
// to q; none when it does (or the factor is 0).
std::optional<std::string> exactConversionRefusal(double q, double factor, int quantityDecimals,
                                                  std::string_view unit);

// Whether another lot of the card (not the one at `self`) has the number.
bool lotNumberTaken(std::span<const Lot> lots, std::string_view number, std::optional<std::size_t> self);

// The selling price offered for a lot: the margin rule of lotSalePrice, or
// the purchase price when that gives no positive price.
double offeredSellingPrice(double purchasePrice, double percent, bool markup, double roundTo);

struct LotTotals {
  double quantity = 0, value = 0;
};

// The lots' quantity and value (each lot's value rounded to the value
// decimals when `roundEach`).
LotTotals sumLots(std::span<const Lot> lots, int valueDecimals, bool roundEach);

// An opening-balance card from its lots: stock, year and month opening and
// opening stock := the quantity; value, month and year opening value and
// opening value := the value; price := value / quantity (0 without stock).
void setCardFromLots(StockCard& card, const LotTotals& totals, int priceDecimals);

// The product from its stock cards: stock, year and month opening and
// opening stock := the cards' stock; price := their value / stock (0
// without stock).
void setProductFromCards(ProductCard& product, std::span<const StockCard> cards, int priceDecimals);

}  // namespace gm::cards
