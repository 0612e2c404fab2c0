// The warehouse cards as the stock-card reports read them: a report that
// looks at no more of a card than its stock figures (or those and the
// year's) has those alone decoded, the others every field a report reads. What a report
// reads follows the computation (stock_report_computation.cpp: the card's
// line, the report's conditions on the card and the product sums; the
// figures of stock_figures.h): the card's warehouse, index, unit, stock,
// value and price always, the month's and the year's turnover, the
// reservations, the limits, the last movement days and the location only
// for the reports and stock kinds that use them.
//
// Called by the report run; the test of the fields compares every
// report's lines from cards read so with those from whole cards. One
// thread.
#pragma once

#include <string_view>
#include <vector>

#include "platform/table/table.h"
#include "warehouse/reports/stock_cards/stock_report_computation.h"

namespace gm::reports::stock_cards {

// The names of the card fields the report reads.
std::vector<std::string_view> stockCardFieldsRead(const StockReportOptions& options);

// Every card of the table in record order, deleted ones left out: with
// `options` whose report reads no more than the stock figures (warehouse,
// index, unit, stock, value, price), or those and the year's, those alone
// decoded; else every field any report reads.
RecordWalk<StockCardEntry> stockCardsOf(table::Table* table, const StockReportOptions* options);

}  // namespace gm::reports::stock_cards
