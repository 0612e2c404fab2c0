// The product lookup of document entry under the name-search system: the
// source asked first ("Wybierz rodzaj podpowiedzi" with "Kartoteka
// Produktów" and "Kartoteka Magazynowa", the last answer preselected), then
// the product search or the stock-card search of the card registers, whose
// typed values are compared as data. Each offers the switch of the lookup
// systems after Esc.
//
// Needs the console and the card tables; one thread.
#pragma once

#include <optional>

#include "warehouse/documents/lookups/product_lists.h"

namespace gm::documents {

// The product found (its index and names) or the stock card found (its
// index and warehouse); none after Esc.
std::optional<ProductChoice> searchProductOrCard();

}  // namespace gm::documents
