// The production sheet of a PW (DRUK_PW, Ctrl+F9 with MEMVIRODIZAD): the
// components issued for the PW - the positions of the RW documents of its
// warehouse, in the same set, that carry its work order number (NRZLEC) -
// printed onto the form "PTform" of the forms folder in full mode. Its
// item list fields get, by their counter: 1 the heading "  Lp Indeks" +
// blanks (DL_S - 5) + "Nazwa" + 36 blanks + "Ilość" right-aligned in DL_I;
// then a line per component (position, index, product name, quantity in
// MEMIL1); a rule of DL_I + 6 dashes after 41 + DL_S blanks; "Razem:" with
// the quantity total right-aligned in DL_I + DL_S + 47; past the end 80
// blanks. A PW without a work order has no components; its sheet has the
// heading and the totals.
//
// productionSheetLines is pure; printProductionSheet needs the register's
// tables and the output path's current printer. One thread.
#pragma once

#include <string>
#include <vector>

#include "platform/table/table.h"

namespace gm::documents {

struct ProductionComponent {
  std::string position, index, name;
  double quantity = 0;
};

struct ProductionSheetLayout {
  int indexWidth = 20;     // DL_S
  int quantityWidth = 13;  // DL_I
  std::string quantityPicture;  // MEMIL1
};

// The texts of the item list fields from counter 1 on, up to the totals.
std::vector<std::string> productionSheetLines(const ProductionSheetLayout& layout,
                                              const std::vector<ProductionComponent>& components);

// Prints the current PW of the register's headers; false when it is not a
// PW or the form did not print.
bool printProductionSheet(table::Table& headers, table::Table& positions);

}  // namespace gm::documents
