// The checks of a repricing (PC) position's new side: the new index
// (F_SWW's product rules, then F_NSWWPC) and the new price (UJ_CEN, the
// overflow bound and F_CENPC).
//
// The new index must name a product that is goods and not withdrawn; its
// material account goes with it (R_NKMAT). Except under lot valuation, the
// stock card of the new index in the document's warehouse rules the new
// price: the same index reprices only the whole stock ("Indeks ten sam, a
// ilość różna od stanu akt.!"), another index under average prices takes
// its card's price; without a card a new price still 0 takes the product
// card's price. The new price must not be 0 ("Cena musi być różna od
// zera!").
//
// Reads and writes the position buffers (R_*); refusals through the dialog
// port. Needs the document register's session values; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

bool checkNewIndex();  // F_SWW on R_NIND, then F_NSWWPC
bool checkNewPrice();  // UJ_CEN, GOOD_ZAK and F_CENPC on R_CENA1
bool newPriceGiven();  // F_CENPC

// F_NSWWPC and F_CENPC by name.
void registerRepricingChecks(xbase::FunctionTable& table);

}  // namespace gm::documents
