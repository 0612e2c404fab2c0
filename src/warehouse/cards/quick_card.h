// KCDOPN, the quick product card form: a product card added for a new
// index, or the product card in hand updated, on the first page of the
// product card's screen without the stock-card parts. Called where a
// stock card or a document position names an index with no product card.
//
// The form runs on buffers private to it, so the register it is called
// from keeps its own; its fields follow the rules of rights of the
// register's form (prices editable with rights level 1 or MKCAKTKC on an
// update, hidden under MEMBEZCEN). With the remember flag the values
// written are kept for the rest of the run (context state) and offered to
// the next card added. An added card is checked against a second
// workstation's card of the same index once written (the earlier record
// stays). Screen and work areas are given back. Needs the console; one
// thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// KCDOPN(mode, index, name, second name, unit, PKWiU, VAT code, VAT rate,
// remember, kind, maker's index, supplier, VATOO, WSK_MPP, UWAGI_SK, CN,
// GTU): true when the card was written. AKT_PROD: the form updating the
// product card of the document position in hand ("Brak towaru w
// Kartotece Produktów" when it has none; rights level 4).
void registerQuickCardFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
