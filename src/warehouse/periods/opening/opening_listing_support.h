// What the start and the layouts of the opening-balance listings share:
// whether the user's warehouse access list limits the listing, the sums
// per warehouse of the stock cards a filter admits (in the table's order),
// the rows of the warehouse-sums work table and the closing totals of a
// printed list. One thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/table/table.h"
#include "warehouse/periods/opening/opening_listing.h"

namespace gm::opening {

// A user with a warehouse access list and no access level 2.
bool restrictedToList();

// One entry per run of cards of one warehouse, from the table's first
// record; the table is left on its first record.
std::vector<std::pair<std::string, OpeningSums>> warehouseSums(table::Table& stockCards);

// A row of ROBB1: a warehouse's sums, or "*" with the overall sums.
struct WarehouseSumsRow {
  std::string warehouse, name;
  double quantity = 0, value = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("NAZWA", r.name); f("SUMIL", r.quantity); f("SUMWA", r.value);
  }
};

// The last group's total of a stock-card list and "RAZEM" of the listing.
void printClosingTotals();

// DAJ_Z_RB: the work table of the sums per warehouse of the filtered stock
// cards, made current; false (with the message) when it cannot be had.
bool buildWarehouseSums();

}  // namespace gm::opening
