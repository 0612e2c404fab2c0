// The searches of the card registers: KASZUK (Szukaj: a product by its
// index, a stock card by warehouse and index, each sought as a prefix),
// KASZUKKM (the search list of stock cards with the quantity free to
// issue, for lookups and document entry; its last values offered again),
// F_SZUMG (its warehouse field) and SZUCZN (products whose name holds a
// fragment, listed through a temporary conditional index).
//
// Typed texts are sought as values and tested by code; none becomes
// expression text. The name search's index has a name no other process
// holds, and the table's own orders are back when it ends. Needs the
// console and the card register's tables; one thread.
#pragma once

#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// KASZUK: true; the register's table is on the card found, or where it
// was after "Brak pozycji".
bool searchCard();

// SZUKCZN.
void searchByNameFragment();

// KASZUKKM(fromLookup): true when a card was chosen; only the cards of the
// user's warehouses are found (usersWarehouseCondition, key_views_list.h).
bool searchStockCardList(bool fromLookup);

// KASZUK, KASZUKKM, F_SZUMG, SZUKCZN.
void registerCardSearchFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
