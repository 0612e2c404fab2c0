// RAPZMC: the report of the level prices approval proposed and did not
// write (the price-change log of the cards), through the output chooser:
// one line per log entry - index, level, the card's price, the proposed
// price, the day - under the headings "Raport o zmianie cen" and "w
// Kartotece Produktów". Refused to a user from whom MEMBEZCEN hides prices
// unless of level 2; the log is opened exclusively (made when missing) and
// its entries stay.
//
// Needs the console; one thread.
#pragma once

#include <string>

#include "warehouse/cards/price_change_log.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The printed line of one entry (widths DL_S, 10, DL_C, DL_C, 10).
std::string priceChangeLine(const cards::PriceChangeEntry& entry, int indexWidth, int priceWidth);

void priceChangeReport();

// RAPZMC and the report's layout hooks (suffix "RZC").
void registerPriceChangeReport(xbase::FunctionTable& table);

}  // namespace gm::documents
