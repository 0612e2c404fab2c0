// The pick lists the field lookup (HELPA, field_lookups.h) opens over the
// dictionaries and the cards: branches, countries, customers, the lots of
// a stock card, the stock cards' prices of an index, the stocktakings and
// repricings (TAB_REM) and the products (for a substitute). Each takes the
// variable's current value and gives the chosen one back (unchanged on
// Esc); the lists are scoped by key prefixes of the typed values, never by
// expression text built from them.
//
// Needs the console; each list gives back the work area, its order and
// record; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::cards {

// Which variable takes a customer's code chosen for the variable `name`
// (one that contains "KLIENT" or "DOSTAWCA"); none when no variable
// does.
std::optional<std::string> customerCodeTarget(std::string_view name);

void branchList(const std::string& name, xbase::Value& value);
void countryList(const std::string& name, xbase::Value& value);
void customerList(const std::string& name, xbase::Value& value);
void pkwiuList(const std::string& name, xbase::Value& value);
// K_STANFAKT (the lot's stock, and its price into an empty K_CENAAKT) or
// K_CENAAKT (the lot's price), chosen in the lot choice (lot_choice.h) of
// the card of R_MAGAZYN and R_SWW.
void lotList(const std::string& name, xbase::Value& value);
// A price for a variable naming one: in the stock card register's search
// (action "S") the prices of the stock cards of R_SWW, of R_MAGAZYN when
// it is filled (the table holds the warehouse cards, unit "M"); elsewhere in the
// stock card register (and for K_CENAD in the lots register, levels
// holding VAT offered net) a choice of the product's card price and
// switched-on levels, named by their level names; elsewhere the prices of
// the stock cards of the index typed (R_SWW) in index order; none in the
// product card register or while a card is closed or repriced.
void priceList(const std::string& name, xbase::Value& value);
// TAB_REM: the number of a repricing (repricing register) or of a
// stocktaking, with its R_OPISEK and R_FIFO (stocktaking register).
void operationList(const std::string& name, xbase::Value& value);
// SWKUOD, SWKUDO: the PKWiU code of a product, the products listed by it.
void productsByPkwiu(const std::string& name, xbase::Value& value);
// R_SUB: a product of the product file, in index order, the product
// card's record kept.
void productList(const std::string& name, xbase::Value& value);

}  // namespace gm::cards
