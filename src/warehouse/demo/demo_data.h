// The demo data of a chosen size, for demonstrations, tests and benchmarks:
// products (table 71) with a stock card per product and warehouse (72), and
// approved receipts (PZ) and issues (WZ) of the last twelve months (headers
// 76, positions 77) with the numbering counters of their last numbers (80),
// and the warehouses in the warehouse register (83: key "M  1", name
// "Magazyn 1", the number right-aligned as documents and cards hold it,
// "  1"). Every card's stock equals its positions' receipts minus
// issues, its value the stock times the product's price; a product's stock
// and month and year sums are the sums over its cards. The same size and day give the same data (a fixed
// seed).
//
// Written through the table engine with the tables open exclusively and
// their orders built once at the end; memory grows with the products and
// warehouses, not with the positions. Called by makeDemoInstallation with
// the demo data set current and its tables created and empty. One thread.
#pragma once

#include <optional>
#include <string>

#include "platform/xbase/date.h"

namespace gm::warehouse {

// The register's warehouse code holds "M" and at most two digits.
inline constexpr int kMostDemoWarehouses = 99;

struct DemoDataSize {
  long products = 0;
  long positions = 0;
  int warehouses = 1;
};

struct DemoDataWritten {
  long products = 0;
  long cards = 0;
  long documents = 0;
  long positions = 0;
};

// Writes the data dated up to `today`, approved by the user of number
// `approver`, every warehouse open to the users numbered in `clerks` (numbers
// separated by blanks; users of the higher rights see every warehouse); none when a table cannot be opened or lacks a field, or the
// size is out of range (positions without products, more products than the
// product index's digits can number, warehouses outside 1..kMostDemoWarehouses).
std::optional<DemoDataWritten> writeDemoData(const DemoDataSize& size, xbase::Date today, const std::string& approver,
                                             const std::string& clerks = "");

}  // namespace gm::warehouse
