// AKTUIN: the price of an approved stocktaking-difference (IN) position
// changed after the fact (Shift+F12 in the positions register, level 1).
// The position's price is replaced and its stock card's value and the month
// and year value sums of the position's side move by quantity x (new - old):
// a receipt adds to the value and the receipt sums, an issue adds to the
// issue sums and takes from the value. The product card's average price
// follows its stock cards (except under a fixed card price), so the two
// never disagree. Under lot valuation only a receipt is changed, together
// with its lot's price and the card's price (value over stock), and only
// while its lot still holds exactly the receipt.
//
// Offered only for a position not passed to accounting, posted in the
// current warehouse month, whose stock card is not held by a stocktaking or
// a repricing. The position and its card are locked and written as one unit
// of work through the change journal, so a failed write or a killed process
// never leaves the price changed without the card or the other way round.
// Acts on the current context's tables; one thread.
#pragma once

#include <cstdint>

#include "warehouse/cards/card_records.h"
#include "warehouse/documents/document_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The stock card after the price of a position of `quantity` (as the
// position carries it) went from `oldPrice` to `newPrice`; `receipt`: the
// position is a receipt in effect.
cards::StockCard repricedByPosition(cards::StockCard card, bool receipt, double quantity, double oldPrice,
                                    double newPrice, int valueDecimals);

// Whether the approved position may have its price changed (the card's
// blocks are checked when it is locked).
bool inPriceChangeOffered(const DocumentPosition& position, std::string_view warehouseMonth);

enum class InPriceOutcome { Changed, NotOffered, NotChanged };

// The approved position of the record repriced with its stock card;
// NotChanged when a record could not be locked or written (nothing
// changed then).
InPriceOutcome changeInPositionPrice(std::uint32_t approvedRecno, double newPrice);

// AKTUIN.
void registerInPriceChange(xbase::FunctionTable& table);

}  // namespace gm::documents
