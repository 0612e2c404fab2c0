// The order of a stock-card report's lines: by warehouse and index, or
// (stably, after that) by name, each text by the collation of PL852
// (codepage/pl852.h). Called by the computation (stock_report_computation.cpp)
// for every report that sorts its lines; a table of half a million cards
// is sorted in a few passes over small keys. Pure.
#pragma once

#include <vector>

#include "warehouse/reports/stock_cards/stock_report_rows.h"

namespace gm::reports::stock_cards {

void sortByWarehouseAndIndex(std::vector<StockLineRow>& rows);
void sortByName(std::vector<StockLineRow>& rows);

}  // namespace gm::reports::stock_cards
