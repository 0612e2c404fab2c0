// The computation of the document reports: from the positions that pass
// the report's conditions (a DocumentWalk) to the rows of its work table
// and the report totals, apart from any table or layout.
//
// Prices: the document price CENA; the selling price less discount
// CENA1 - CENA1 x UPPOS / 100 (price kind "Sprzedaży"); the sales price of
// the sales reports, CENA1 x (100 - UPPOS) / 100 - UPPOSKW with the
// discount choice on, else CENA1. A value is quantity x price rounded to
// the value decimals (A_ROU). A position with sign "+" is a receipt; any
// other sign is an issue. Amounts are in the currency the documents are
// kept in.
//
// Rows come in the order the reports print them: by warehouse, by index
// (PL852 order), by contractor or receiver. The totals are the sums of the
// rows, so a closing line always equals the lines above it.
//
// Pure functions of the walk and the options; the session's thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/reports/document_walk.h"
#include "warehouse/reports/report_rows.h"

namespace gm::reports {

enum class PriceKind { Purchase, Selling };

struct ComputationOptions {
  PriceKind priceKind = PriceKind::Purchase;  // 13, 51, 52
  bool withDiscount = true;                   // 7x
  int unitOfMeasure = 1;                      // NUMJM: 1, 2 or 3
  int groupLength = 0;                        // LEN_GR of 31; 0: the whole index
  int valueDecimals = 2;                      // A_ROU
  std::size_t groupsHeld = 65536;             // rows of 22 and 23 summed in memory at a time
};

// What the computations read of a product card (KC) and its VAT rate.
struct ProductFacts {
  std::string name, secondName;
  std::string unit, unit2, unit3;
  double factor2 = 0, factor3 = 0;  // PRZEL_JM2, PRZEL_JM3; 0 counts as 1
  double vatPercent = 0;
  double weight = 0, volume = 0;  // WAGA, KUBATURA of one unit
  std::string pkwiu;              // SWW_KU
};
// The facts of an index, or nullptr when the product is missing.
using ProductLookup = std::function<const ProductFacts*(std::string_view index)>;

template <class Row>
struct Computed {
  std::vector<Row> rows;
  ReportTotals totals;
};

// 11, 21 and 41: per warehouse; with `gross` (21) the gross value of the
// issues with sign "-" too. No passing position still gives one row of
// zero sums (for `firstWarehouse`, the first accepted header's warehouse).
Computed<WarehouseSumsRow> warehouseSums(const DocumentWalk& walk, const ComputationOptions& options,
                                         const ProductLookup& products, bool gross, std::string firstWarehouse = {});

// 22 and 23: per warehouse, index and document price, for 23 also date.
// The rows go to `emit` in print order as they are completed; the memory
// held does not grow with the positions (the groups go through a work file
// beside the work table, index_sums.cpp). Returns the totals.
using IndexSumsSink = std::function<void(const IndexSumsRow& row)>;
ReportTotals indexSums(const DocumentWalk& walk, const ComputationOptions& options, const ProductLookup& products,
                       bool byDate, const IndexSumsSink& emit);

// 31: per group of indexes sharing their first `groupLength` characters;
// the row carries the group's first index.
Computed<IndexGroupRow> indexGroups(const DocumentWalk& walk, const ComputationOptions& options);

// 32: per index and warehouse; the price is the group's first position's.
Computed<IndexWarehouseRow> indexWarehouseSums(const DocumentWalk& walk, const ComputationOptions& options);

// 71: per document with non-zero sales or cost. Totals: sales in the issue
// value, cost in the receipt value.
Computed<SalesDocumentRow> salesByDocument(const DocumentWalk& walk, const ComputationOptions& options);

// 73 (by contractor) and 75 (by receiver): per party with non-zero sums.
enum class SalesParty { Contractor, Receiver };
Computed<SalesPartyRow> salesByParty(const DocumentWalk& walk, const ComputationOptions& options, SalesParty party);

// The prices of a position.
double sellingLessDiscount(const documents::DocumentPosition& position);
double salesPrice(const documents::DocumentPosition& position, bool withDiscount);
bool isReceipt(const documents::DocumentPosition& position);

// A value: quantity x price rounded to the value decimals (A_ROU).
double valueOf(double quantity, double price, const ComputationOptions& options);
// Texts in the session's collation (PL852).
bool collatedLess(const std::string& a, const std::string& b);

}  // namespace gm::reports
