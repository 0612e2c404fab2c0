// The warehouse module's catalogue sections: QK_MAGAZYN (products, stock
// cards, lots, reservations, history, code dictionaries, the pattern
// table) and QK_OBROTY (the working and approved documents, the numbering,
// warehouses and operation kinds). Each descriptor's minimum field list is
// completed from the structure pattern (table_pattern.h), so that a missing
// table is created with every field its indexes use.
//
// registerWarehouseSections plugs both into the catalogue state of the
// current session. Building a descriptor may open the products table to
// read its index width (and close it again); not thread-safe.
#pragma once

#include <optional>

#include "library/catalogue/table_descriptor.h"

namespace gm::catalogue {

class CatalogueState;

// QK_MAGAZYN and QK_OBROTY; none for a number they do not describe.
std::optional<TableDescriptor> stockTable(int number);
std::optional<TableDescriptor> documentTable(int number);

void registerWarehouseSections(CatalogueState& state);

}  // namespace gm::catalogue
