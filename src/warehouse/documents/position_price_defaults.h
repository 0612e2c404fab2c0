// The prices a position is given when none was typed: the sale price
// (F_CENWZ, by the rule MEMWZCENS) and the purchase price of a receipt
// (F_CENZAK, by the rule MEMCENZAK). A rule "K" takes the stock card's
// price; the symbol of a product price level (MKCSC4, MKCSC3, MKCSC2,
// MKCSC1, tried in that order) takes that level's price, converted from the
// level's currency (MKCWAL + level) into the currency of the document's
// year ("ZLS" before 1995, "ZLN" from then) at the rates of the document's
// date - a level without a currency of its own is taken as it is; any
// other rule proposes nothing. With the customer price lists on (MEMCENNIK) the
// contractor's own price of the index comes first for the sale price.
//
// Reads the position and header buffers (R_*) and the session's
// parameters; a price that cannot be converted (no rate to be had) is not
// proposed. One thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The product price level (1, 2, 3, 4 or 6) whose symbol MKCSC + level is
// `symbol`, the levels tried in the order given; none for an empty symbol
// or one no level has.
std::optional<int> levelNamedBy(std::string_view symbol, std::span<const int> levelsInOrder);

// An amount in `currency` in the currency of the document's year at the
// rates of the document's date (R_DATAD; today when empty): as it is for
// a blank currency or the same one, none when no rate can be had.
std::optional<double> inDocumentCurrency(double amount, std::string_view currency);

// The sale price of a new receipt from outside (PZ, WD) at the purchase
// price: with MEMNALICZ "T" computed by the product's margin code - retail
// or wholesale by the first letter of MEMRODZM ("D" retail), as a mark-up
// when its second letter is "N", else as a margin of the sale price -
// rounded to a multiple of MEMZAOK; else, or when that gives no price, the
// purchase price itself.
double receiptSalePrice(double purchasePrice);

// F_CENWZ: R_CENA1 when it is not 0, else the proposal (0 when none).
double proposedSalePrice();
// F_CENZAK: R_CENA when it is not 0, else the proposal by MEMCENZAK.
double proposedPurchasePrice();

// F_CENWZ and F_CENZAK by name.
void registerPriceDefaults(xbase::FunctionTable& table);

}  // namespace gm::documents
