// The rules of a repricing that need no tables: the new price a selection
// proposes, the selling price of the lots from a margin code, the card and
// product after the close, the document date and the summary's values.
//
// Pure functions of typed values, tested by tables of cases; the
// selection, entry and close call them.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"
#include "warehouse/cards/card_posting_rules.h"
#include "warehouse/periods/repricing/repricing_records.h"

namespace gm::repricing {

enum class PriceMethod { PurchasePrice = 1, Multiplier = 2, GivenPrice = 3 };

// The new price of a card at selection: the product's purchase price, the
// card price times the multiplier rounded to the price decimals, or the
// price given.
double proposedPrice(PriceMethod method, double cardPrice, double purchasePrice, double factor, int priceDecimals);

// NALICZY: the selling price from the margin rate p - a mark-up on the
// price, or a margin within the selling price - rounded to a multiple of
// `roundTo` when that is set and the price reaches it. None for a margin
// of 100 % or more, which no selling price satisfies.
std::optional<double> sellingPrice(double newPrice, double percent, bool markup, double roundTo);

// The largest value a price or value field holds.
inline constexpr double kLargestAmount = 100000000000000.0;

// The product's average price after one card is repriced: none when it
// would not fit its field. A product without stock takes the new price.
std::optional<double> productPriceAfter(double productStock, double productPrice, double cardStock, double oldPrice,
                                        double newPrice, int priceDecimals);

// The stock card after the repricing: price and value at the new price,
// the month's and year's receipt values moved by the difference (under lot
// valuation from the card's value), the mark and the proposal cleared.
cards::StockCard repricedCard(cards::StockCard card, double newPrice, cards::Valuation valuation, int valueDecimals);

// The date of the close's documents: today, or 31 December of the
// warehouse year when today is in another year.
xbase::Date repricingDate(xbase::Date today, const cards::WarehouseMonth& month);

// The value of a line after the repricing: the new value when the price
// changed, else the value at selection.
double valueAfter(const RepricingLine& line, int valueDecimals);

}  // namespace gm::repricing
