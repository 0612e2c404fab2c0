// RAP_CEN: the product cards, stock cards or delivery lots whose price is
// not above a limit (product and stock cards by CENAAKT, lots by their
// purchase price CENAZA), printed or shown through the output chooser
// under the report suffix "RP". The rows are gathered from the first
// record of the table to its last into the work table "ROBRP.DBF" (work
// area 501, in the directory of class "05_BA2", opened exclusively and
// erased afterwards), which the layout hooks print.
//
// Needs the console for the dialogs and the chooser; one thread.
#pragma once

#include <string>
#include <vector>

#include "warehouse/cards/work_table.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

enum class PricedTable { Products = 1, StockCards, Lots };

struct PricedRow {
  std::string warehouse, index, name;  // no warehouse for product cards
  double price = 0, quantity = 0, value = 0;
};

// The rows of the table priced at or below the limit, in the table's
// first order. The value: the card's WARTAKT for stock cards, else
// round(quantity x price, 2).
std::vector<PricedRow> pricedAtOrBelow(PricedTable table, double limit);

// The rows through `device` (the output chooser when empty) with the work
// table current; false when the work table cannot be made.
bool reportPrices(PricedTable table, double limit, const ReportDevice& device = {});

// RAP_CEN and its layout hooks WNAGRP, WLINRP, ENAGRP, ELINRP.
void registerPriceReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
