// The run of a stock-card report once its options are chosen: the cards
// read once each in record order (the product file "KC" and, when open,
// the warehouse cards "KM"), the lines computed (stock_report_computation.h)
// and written into the work table, which is left current at its first line
// for the report driver.
//
// The work table is "FEROB" + report key + variant + "_" + the user's
// number in the current directory, opened exclusively: two users never
// share one, and the same user on two workstations is refused ("Nie
// powiodło się skasowanie poprzedniego zbioru roboczego") rather than
// shown another run's lines. It is emptied on every run.
//
// Called by the report start (STARTKA) and the benchmark; the end hook
// closes the table (and erases it with MEMWYDR "T"). One thread.
#pragma once

#include <string>

#include "warehouse/reports/stock_cards/stock_report_options.h"
#include "warehouse/reports/stock_cards/stock_report_rows.h"

namespace gm::reports::stock_cards {

std::string workTableAlias(const StockReportOptions& options);
// The work table's file name in the current directory.
std::string workTableFile(const StockReportOptions& options);

// False when the work table could not be had (the report is cancelled).
bool runStockReport(const StockReportOptions& options);

// Report 1 variant 1: the stock of the chosen kind summed over the cards
// the options select, as one line (no work table).
StockLineRow stockTotal(const StockReportOptions& options);

void closeStockWorkTable(const StockReportOptions& options, bool erase);

}  // namespace gm::reports::stock_cards
