// SPEC_KM: the register of a stock card's delivery lots (KMP) under
// valuation "R", opened with F2 from a stock card, a stocktaking line or a
// repricing line, on rows 16 to 22 of the box " S p e c y f i k a c j a
// d o s t a w " below the card. F2 (KMPF2) steps through four views;
// Następny and Poprzedni step to the next or previous stock card.
//
// In the opening balance (mode "BO") lots are added, changed and deleted
// here, each with its card and product re-summed as one unit under their
// locks (opening_lots.h): a card or product that cannot be locked refuses
// the change, so a card's stock always equals the sum of its lots.
// Elsewhere only the selling price (view 1) and the validity, serial
// number, batch and location (view 3) are edited, and only those fields
// are written. NALICZ (Alt+F6 in the form, and on leaving the purchase
// price) offers the selling price by the product's margin. DS_KMP_S paints
// a lot's two rows in the lot choice (lot_choice.h).
//
// Needs the console; acts on the current context; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// SPEC_KM, KMPF2, NALICZ, DS_KMP_S and the hooks of the register suffix
// "KMP".
void registerLotsRegisterFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
