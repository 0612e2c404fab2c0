// The two utilities of the repair menu: ZERNUM empties the table of
// document numbers (catalogue 80) and DATARUCHU puts each product's and
// stock card's start date DATAPOCZ into its empty last-issue and
// last-receipt dates. Both need their tables to themselves: when a table
// cannot be opened exclusively (another workstation, or this session,
// has it open) nothing is written.
//
// Called by name from the repair menu; one thread.
#pragma once

#include "warehouse/cards/card_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The start date into the empty movement dates; whether anything changed.
bool fillMovementDates(ProductCard& product);
bool fillMovementDates(StockCard& card);

// The walks themselves; false when the tables are not had exclusively.
bool emptyDocumentNumbers();
bool fillEmptyMovementDates();

// ZERNUM(), DATARUCHU().
void registerCardUtilityFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
