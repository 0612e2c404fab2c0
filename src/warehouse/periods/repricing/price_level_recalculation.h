// PRZELCEN, the bulk recalculation of price levels on the product file (the
// product register's Shift+F6): the ticked levels of every goods product
// the chosen conditions admit - an index mask, a VAT code, index bounds; with
// none of them the register's own filter - multiplied by one multiplier,
// each rounded to its field's decimals. The user sees how many products
// will change and confirms before anything is written; a product that
// cannot be locked is left as it was and not counted.
//
// The conditions are bound as session values (the mask's through MASKFIL),
// never spliced into the filter text. The product table's filter, order and
// record are given back afterwards. Needs the console for the dialog; the
// recalculation itself acts on the table given; one thread.
#pragma once

#include <array>
#include <string>

#include "platform/table/table.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::repricing {

struct LevelRecalculation {
  std::array<bool, 5> levels{};  // CENAZA, CENAHB, CENAH, CENAD, CENAM
  std::string from, to;          // trimmed index bounds; empty: open
  std::string mask;              // the index mask as typed ("?" any character)
  std::string vatCode;           // empty: any
  double factor = 1;
};

// The filter of the products the conditions admit (goods only), or empty
// when no condition is given and the table keeps its own filter. Declares
// the values the filter reads as privates of the caller's frame, which
// must outlast the filter.
std::string recalculationFilter(const LevelRecalculation& request);

// Multiplies the ticked levels of every product the table's filter admits
// that can be locked; the number of products changed.
int recalculatePriceLevels(table::Table& products, const LevelRecalculation& request);

// PRZELCEN.
void registerPriceLevelRecalculation(xbase::FunctionTable& table);

}  // namespace gm::repricing
