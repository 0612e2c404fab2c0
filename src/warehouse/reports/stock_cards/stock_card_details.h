// The turnover reports that list under each card what moved it: the
// month's turnover with its positions (report 7), the year's turnover
// month by month (report C), the stock and turnover by PKWiU on a day with
// its documents and group totals (report B variant 2) and the rotation of
// deliveries (report D).
//
// The card lines come sorted from the computation (stock_report_computation.h)
// with the figures of the card; here each card gets its detail lines
// (kind "P"), group heads ("H") and group totals ("T", each the sum of the
// group's own lines, so a total always equals the lines above it), as
// stock_report_rows.h describes them.
//
// Report 7: the card's month from its figures, then every approved position
// posted in the cards' month in date order, priced at the chosen price
// level or its own price; on the warehouse cards each warehouse under a
// head "MAGAZYN:" and closed by "RAZEM MAG.:" with its values.
//
// Report C: from the start of the year (the card's start-of-year stock) a
// line per posting month before the cards' month with its start, receipts
// and issues over the approved and archived positions, the stock moved on
// by each; the cards' month's line adds its end. In January the card alone.
// The months of every card are summed in one pass over the positions.
//
// Report B variant 2: the stock at the start of the stock day's month (of
// the year when that month is before the cards' month, the months between
// moving it), the receipts and issues of the day's month up to the day,
// and the end; documents limited to all, PW or WZ. Grouped by warehouse,
// PKWiU and kind of goods; the lines are the cards, the kinds or the codes.
// A card, kind or code whose six figures are 0 is left out unless zero
// stocks are printed.
//
// Report D: a card's approved positions walked by date; a receipt from the
// delivery day to the start of the quiet time is its last delivery, an
// issue up to that start its last issue; a card moved within the quiet
// time has no line (it is not slow). With the slow lots asked for, each lot
// of the card delivered within that time whose receipt is no longer among
// the approved positions is a line of its own marked "*" instead.
//
// Pure; the walks hand the records over.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "warehouse/reports/stock_cards/stock_report_computation.h"

namespace gm::reports::stock_cards {

// A card's key among the movements: the trimmed index and, on the
// warehouse cards, the warehouse.
std::string cardKey(const StockReportOptions& options, std::string_view warehouse, std::string_view index);

// Whether the report lists lines under its cards (7, B variant 2, C, D).
bool listsCardDetails(const StockReportOptions& options);

// Every quantity and value of the line added to the sum's.
void addLineFigures(StockLineRow& sum, const StockLineRow& line);

// The lines by kind of goods (note 1), each kind closed by its total
// "Razem rodzt:" + kind padded with "-" (the turnover on the product file
// ordered by kind).
std::vector<StockLineRow> withKindTotals(std::vector<StockLineRow> lines);

// The card lines, sorted, with their details, heads and group totals,
// handed over in order.
void withCardDetails(const StockReportOptions& options, const ComputationInputs& inputs,
                     std::vector<StockLineRow> cards, const LineSink& emit);

}  // namespace gm::reports::stock_cards
