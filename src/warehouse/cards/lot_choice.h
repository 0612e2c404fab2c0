// The lot choice of a stock card: its delivery lots, two rows each painted
// by the lots register's DS_KMP_S (prices blank for a user from whom they
// are hidden), under the column titles, with the heading naming the index
// (and the unit R_JEDNW when units are in use) above the list. Tab on a
// document position's price and on a lot-count field open it.
//
// Needs the console; the lots table and its order and record are given
// back; one thread.
#pragma once

#include <functional>
#include <string>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// The lots of the card of unit, warehouse and index (each as the caller
// holds it; padded here to the table's widths). On Enter `chosen` reads
// the lot; false after Esc, for a card without lots or without a console.
bool chooseCardLot(const std::string& unit, const std::string& warehouse, const std::string& index,
                   const std::function<void(const Lot&)>& chosen);

}  // namespace gm::cards
