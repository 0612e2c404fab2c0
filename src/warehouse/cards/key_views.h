// KLAFUN, the read-only views the function keys of the card registers and
// of the customer registers open, by the code the key passes:
//   -1   the stocks of a product per warehouse (key_views_stocks.h); Enter
//        moves the register to that stock card;
//   -11  the register moves from a stock card to its product card.
// Each view saves the screen and the work areas and gives them back; the
// move between a product card and a stock card is the exception: it leaves
// the register on the other card kind (AKC), with its frame, legend, menu
// and keys. Codes of views this version lacks do nothing.
//
// Needs the console and the card register's tables; one thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The answer of a program function by name; false when the program has
// no such function (the user's warehouses: DAJUPRMG, GMKMDOST ...).
bool programFunctionTrue(const char* function, xbase::ValueList args = {});

// The card register moved onto the record of the table under the alias
// ("KM" a stock card, "KC" a product card), painted whole.
void moveCardRegisterTo(std::string_view alias, std::uint32_t recno);

// KLAFUN(procedure, line, variable, code).
void registerKeyViewFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
