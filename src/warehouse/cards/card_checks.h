// Checks and repairs of the stock cards against the records they sum:
// their delivery lots (KMZSPEC: stock and value, or price, under lot
// valuation) and their reservations for other purposes (NAL_REZ_IN:
// REZIN). A check ("K") lists the cards that disagree; a repair ("N",
// rights level 2) asks before it writes: the lot repair lists what it
// would change first, the reservation repair asks before its walk.
//
// The walk is a pure comparison of what was read (findLotDisagreements,
// findReservationDisagreements) so that tests of postings, closes and
// opening balances can assert "no findings". A repair re-reads each card
// and what it sums under the card's lock (lots change only under it) and
// writes the card as one card unit: a run stopped or killed at any point
// leaves every card either as it was or repaired, and running it again
// repairs the rest. Findings go to the work-message list; one thread.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/cards/reservation_rules.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

enum class LotCheck { Stock = 3, Price = 5 };

// What a card's lots sum to: stock rounded to the quantity decimals,
// value unrounded, price = value / stock rounded to the price decimals
// (0 without stock).
struct LotSums {
  double stock = 0, value = 0, price = 0;
};
LotSums lotSums(std::span<const Lot> lots, int quantityDecimals, int priceDecimals);

// Whether the card disagrees with its lots in what is checked: the stock
// (Stock), or the price of a card with stock (Price).
bool disagreesWithLots(const StockCard& card, const LotSums& sums, LotCheck what, int quantityDecimals,
                       int priceDecimals);

struct CardFinding {
  std::string warehouse, index;
  double onCard = 0, summed = 0;
};

// Every stock card that disagrees with its lots, or whose REZIN is not the
// sum of its reservations, in warehouse and index order.
std::vector<CardFinding> findLotDisagreements(LotCheck what);
std::vector<CardFinding> findReservationDisagreements();

// The repairs of the cards found; the number of cards written.
int repairFromLots(std::span<const CardFinding> findings, LotCheck what);
int repairReservations(std::span<const CardFinding> findings);

// KMZSPEC(mode, what) and NAL_REZ_IN(mode).
void registerCardCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
