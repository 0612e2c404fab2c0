// What entering, changing and removing a stock card by hand does to its
// product card: the opening-balance entry (a card's stock and sums typed
// while the warehouse month is "00") moves the product's stock, opening
// stock and period quantities and re-averages its card price; removing a
// card in the opening balance takes them back; a card price changed on a
// card re-averages the product's price.
//
// Pure functions of the records; prices are rounded to `priceDecimals`.
// Callers lock and write the records (card_write.cpp, card_removal.cpp).
#pragma once

#include <optional>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// The product after its card `card` is removed in the opening balance:
// the price is what the other cards' stock is worth per unit (the card's
// price when the product held only this card's stock and had no price,
// else the mean of the two), the stock and period quantities drop by the
// card's, and the opening stock is the new stock.
ProductCard productWithoutCard(ProductCard product, const StockCard& card, int priceDecimals);

// The product after the opening balance of `card` is entered: `before` is
// the card as stored when it is updated, none when it is added.
ProductCard productWithCardEntered(ProductCard product, const std::optional<StockCard>& before,
                                   const StockCard& card, int priceDecimals);

// The product's price after one of its cards holding `cardStock` changes
// its price from `oldPrice` to `newPrice`. A product without stock keeps
// its price: there is nothing to average over.
double productPriceAfterCardPrice(const ProductCard& product, double cardStock, double oldPrice, double newPrice,
                                  int priceDecimals);

}  // namespace gm::cards
