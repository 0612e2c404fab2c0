// KAWCZYT: the forms of the card register - the product card (its first
// page, or its second page while that is shown and a card is updated) and
// the stock card - over the edit buffers, with every field check of the
// cards. The checks after a stock card's form and the write are
// card_write.h's.
//
// Dictionary checks (tax and margin codes, CN, GTU, kinds of goods, the
// units table) are the product dictionaries' functions, reached by name.
// Needs the current console and the card register's tables; one thread.
#pragma once

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The user holds rights level n (USER_RIGHT).
bool userRight(int level);

void readProductCardForm(console::Console& console, bool adding);

// The quick product form (KCDOPN): page 1 without the index, the package
// and the marks of the register, under the same rules of rights and
// checks; the start date only for a new card. False after Esc.
bool readQuickProductForm(console::Console& console, bool adding);
void readStockCardForm(console::Console& console, bool adding);

// DAJKU: the VAT code of the PKWiU code in R_SWW_KU against the product's
// (true to accept the field).
bool checkPkwiuVat(bool adding);

// KAWCZYT, DAJKU.
void registerCardFormFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
