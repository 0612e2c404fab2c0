// REZERWA (Ctrl+F2 on a stock card, and its function-menu entry): the
// quantities the card holds reserved, by what holds them, with
// "Aktualizacja" to correct the six kept from documents - REZIN, the sum of
// the reservations for other purposes, is shown only. Changed values are
// written under the card's lock (nothing when it is not had) and the
// register's reserved total is repainted.
//
// Needs the console and the register's stock-card table (alias KM); one
// thread.
#pragma once

#include <string>

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The message of the card's reserved quantities, lines split by ";".
std::string reservedQuantitiesText(const Reservations& reserved, int quantityDecimals);

// REZERWA().
void registerReservedQuantityFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
