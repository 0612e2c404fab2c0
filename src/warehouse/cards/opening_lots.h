// Lots entered in the opening balance (mode "BO"): a lot added, changed or
// deleted in the lots register of a stock card, with the card re-summed
// from its lots and the product from its stock cards.
//
// The stock card and the product card are locked before anything is
// written and the lot, the card and the product are written together as
// one card unit (card_unit.h): a card that cannot be locked refuses the
// change with its message, so the sum of a card's lots always equals its
// stock. Lot numbers are unique on their card whatever the supplier; a
// changed lot keeps its sequence under the code of its (possibly new)
// delivery date. Messages go through the dialog port. Acts on the current
// context; one thread.
#pragma once

#include <cstdint>
#include <optional>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// Writes the lot (a new one when `recno` is none, or into the blank
// record `recno` the caller has just added for it when `blankRecord`)
// delivered on `delivered`, with document kind "BO"; the card of its
// warehouse and index must exist. False with the message shown when
// refused.
bool saveOpeningLot(std::optional<std::uint32_t> recno, Lot lot, xbase::Date delivered, bool blankRecord = false);

// Deletes the lot and re-sums its card and product.
bool removeOpeningLot(std::uint32_t recno);

}  // namespace gm::cards
