// WC, the check ("K") and repair ("N") of the product's card price against
// its stock cards: with stock, the price is the stock cards' value over
// the product's stock; without stock, a stock card with stock and another
// price is listed "Do kontroli" (not counted). A repair writes the price
// under the product's lock, as one card unit, re-summed under the lock.
// One thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// round(Σ WARTAKT / STANAKT, price decimals); none without product stock.
std::optional<double> cardPriceFromStockCards(const ProductCard& product, std::span<const StockCard> cards,
                                              int priceDecimals);

struct CardPriceFinding {
  std::string index, name;
  double price = 0, newPrice = 0;
  bool toControl = false;  // no stock on the product, a stock card priced otherwise
};

// Goods in index order, up to an Esc; none when stock cards are not kept (MEMKM), as
// there is nothing to take a price from; nullopt when a table cannot be
// opened.
std::optional<std::vector<CardPriceFinding>> findCardPriceDisagreements();
// The prices written, up to an Esc; the findings to control are skipped.
int repairCardPrices(std::span<const CardPriceFinding> findings);

// WC(mode).
void registerCardPriceCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
