// The computation of the report over the deliveries still in stock (80):
// from the receipt positions that pass the report's conditions, every lot
// of the receipt that still holds stock, with the stock card's figures.
//
// The conditions (warehouses, the user's access list, dates) apply as to
// every report. Pure functions of the walk and the lookups; the session's
// thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/reports/detail_rows.h"
#include "warehouse/reports/document_walk.h"
#include "warehouse/reports/report_computation.h"

namespace gm::reports {

// A lot of a receipt position still holding stock.
struct ReceiptLot {
  double left = 0, purchasePrice = 0;
};
using ReceiptLotLookup = std::function<std::vector<ReceiptLot>(const documents::DocumentPosition& position)>;

// The stock card's current stock, minimum and maximum.
struct CardFacts {
  double stock = 0, minimum = 0, maximum = 0;
};
using CardLookup = std::function<const CardFacts*(std::string_view warehouse, std::string_view index)>;

// 80 over receipts of `deliveryKind` ("PZ" or "PW"): PZ rows in document
// key and position order, PW rows in the order contractor, warehouse,
// number. The value is left x lot price at `priceDecimals`.
std::vector<UndeliveredRow> undeliveredLots(const DocumentWalk& walk, const std::string& deliveryKind,
                                            const ReceiptLotLookup& lots, const CardLookup& cards,
                                            const ProductLookup& products, int priceDecimals);

}  // namespace gm::reports
