// The computation of a stock-card report apart from its layout: from the
// cards that pass the options to the sorted lines of the work table.
//
// Warehouse-card reports give one line per card, by warehouse and index;
// product-file reports one line per product, by index, its figures summed
// over the product's warehouse cards the user may see (the product card's
// own quantities where no warehouse cards are kept). The price is the
// card price: the current kind prices the stock at it, the other kinds
// take the cards' own values and print value / quantity as the price (0
// for no stock).
//
// The walks hand the records over one by one, so the whole table is never
// held; tests walk vectors. Pure.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"
#include "warehouse/reports/stock_cards/stock_report_options.h"
#include "warehouse/reports/stock_cards/stock_report_rows.h"

namespace gm::reports::stock_cards {

template <class Record>
using RecordWalk = std::function<void(const std::function<void(const Record&)>&)>;

struct ComputationInputs {
  RecordWalk<cards::ProductCard> products;
  RecordWalk<cards::StockCard> stockCards;  // empty: no warehouse cards are kept
  std::function<bool(std::string_view warehouse)> admits;  // empty: every warehouse
  std::function<double(std::string_view vatCode)> vatRate;  // empty: 0
  int valueDecimals = 2;  // A_ROU
};

// Whether the report and variant are computed here (on that card table).
bool reportComputed(char report, char variant, bool productFile);

std::vector<StockLineRow> computeLines(const StockReportOptions& options, const ComputationInputs& inputs);

}  // namespace gm::reports::stock_cards
