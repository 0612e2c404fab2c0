// The two available-stock formulas, each used in its own places.
//
// Index formula (the conditions of the stock cards' orders 3 and 4, the
// "Magazyn >0" and "Indeks >0" lists): stock less what invoices, contracts,
// issue documents and other purposes hold, plus what receipts and
// suppliers' deliveries will bring; production reservations are not
// subtracted.
//
// Display formula (the card form's "Zarezerwowano" and "Do wydania", the
// search list, the reservation limit, the stock reports): every
// reservation, production included, less the expected deliveries; what is
// left to issue is never shown below 0. A card may therefore be listed as
// having stock and show 0 to issue. Pure functions.
#pragma once

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// The index formula's value; the card is listed when it is above 0.
double availableByIndex(const StockCard& card);

// The display formula's reserved quantity and the quantity left to issue.
double reservedForDisplay(const Reservations& reserved);
double availableToIssue(const StockCard& card);

// The returnable packages' "Do sprzedaży": the display formula without
// contracts and orders.
double availableForSale(const StockCard& card);

}  // namespace gm::cards
