// TAB_CENA, the lot and price choice of Tab on a position's purchase price
// (and on its lot number): under lot valuation ("R") a list of the lots of
// the position's stock card, two rows each painted by DS_KMP_S; under the
// other methods the stock card's price and quantity (painted by DS_KCN).
// Receipts and repricings outside lot valuation, issues under method "E"
// and a unit without stock cards get nothing. Lots of a 1994 warehouse
// month are not offered to a 1995 document (the currency changed between).
//
// A lot chosen gives the position its lot number, purchase price,
// validity, location, batch, serial number and order information, and a new
// position other than a repricing the lot's selling price; on the new index
// of a repricing (TAB_CENA "a1", from the sale-price proposals) only the
// lot's price becomes the new price. A stock card chosen gives its price.
// After a choice, with the service module on (MEMSERWIS) a transfer or an
// internal issue takes the product's CENAD as selling price, and with the
// customer price lists on (MEMCENNIK) the contractor's price of the index
// wins.
//
// Needs the console; reads and writes the position buffers of the current
// context; one thread.
#pragma once

#include "warehouse/documents/document_kind.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

enum class PriceChoice { None, Lots, StockCard };

PriceChoice priceChoiceFor(DocumentKind kind, char valuationMethod, bool unitKeepsCards);

// Lots of the warehouse's year may not be offered to a document of that year.
bool lotsRefusedByYear(int warehouseYear, int documentYear);

// TAB_CENA: `repricingNewIndex` for the new index of a repricing ("a1").
void chooseLotOrPrice(bool repricingNewIndex);

// TAB_CENA and DS_KCN.
void registerLotPriceChoice(xbase::FunctionTable& table);

}  // namespace gm::documents
