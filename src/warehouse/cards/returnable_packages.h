// The lookup of the returnable-package field (R_OPAK2 of the product
// card): every product marked as a returnable package (WSK_OP) with its
// stock, what is left for sale and its purchase price, listed under
// " OPAKOWANIA ZWROTNE WG INDEKSU "; the chosen index goes into the field.
//
// The rows are read into memory (no shared work table, so workstations
// never meet over one). The left-for-sale rule is pure; the list needs the
// console. One thread.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

// The product's stock less what its stock cards hold for invoices, issue
// documents, other purposes and production, plus what deliveries and
// receipts will bring (contracts are not subtracted here); never below 0.
double packageLeftForSale(double productStock, std::span<const StockCard> cards);

struct PackageRow {
  std::string index, name;
  double stock = 0, forSale = 0, purchasePrice = 0;
};

// The returnable packages in index order.
std::vector<PackageRow> returnablePackages();

// The list; the index chosen, none on Esc.
std::optional<std::string> pickReturnablePackage();

}  // namespace gm::cards
