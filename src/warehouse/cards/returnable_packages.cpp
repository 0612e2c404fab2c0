/*
 * Builds the pick list of returnable packages. returnablePackages() joins each marked product with
 * its stock cards and works out what is left for sale, and pickReturnablePackage() formats those
 * rows, shows them and turns the chosen position back into an index.
 */
#include "warehouse/cards/returnable_packages.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/xbase/comma_number.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::cards {

double packageLeftForSale(double productStock, std::span<const StockCard> cards) {
  double held = 0;
  // reservedForDisplay() includes contracts, so they are taken out again. With a stock of 100 and
  // one card holding invoices 20, contracts 30 and deliveries 5, held is 45 - 30 = 15 and 85 is
  // left. The floor of 0 applies to the total, not to each card.
  for (const StockCard& card : cards) held += reservedForDisplay(card.reserved) - card.reserved.contracts;
  return std::max(0.0, productStock - held);
}

std::vector<PackageRow> returnablePackages() {
  std::vector<PackageRow> rows;
  catalogue::TableUse products(kProductsTable, ""), cards(kStockCardsTable, "");
  // When either table cannot be opened the result is empty, which the picker treats like having no
  // packages.
  if (!products || !cards) return rows;
  catalogue::TableRecords<ProductCard> productRecords(*products);
  catalogue::TableRecords<StockCard> cardRecords(*cards);
  for (const auto& held : productRecords.every(1, "")) {
    const ProductCard& p = held.record;
    if (!p.packaging) continue;
    std::vector<StockCard> ofProduct;
    for (auto& card : cardRecords.every(2, p.index)) ofProduct.push_back(std::move(card.record));
    rows.push_back({p.index, p.name, p.stock, packageLeftForSale(p.stock, ofProduct), p.levels[0]});
  }
  return rows;
}

std::optional<std::string> pickReturnablePackage() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const std::vector<PackageRow> rows = returnablePackages();
  if (rows.empty()) return std::nullopt;
  const int quantity = intValue("A_ROU1", 3), price = intValue("A_ROU2", 2);
  // Reading the first row is valid only after the empty check above. Its index length sets the
  // heading's column, so the indexes are expected to be equally wide.
  const std::size_t indexWidth = rows.front().index.size();
  std::vector<screen::DialogItem> items;
  // Items are numbered from 1 in row order, because the size is read before the item is added.
  // Prices go through unlessHidden().
  for (const PackageRow& row : rows)
    items.push_back({row.index + " " + catalogue::padded(row.name, 30) + xbase::formatNumberWithComma(row.stock, 13, quantity) +
                         xbase::formatNumberWithComma(row.forSale, 13, quantity) +
                         unlessHidden(xbase::formatNumberWithComma(row.purchasePrice, 13, price)),
                     true, static_cast<int>(items.size()) + 1});
  const std::string heading = catalogue::polish(" OPAKOWANIA ZWROTNE WG INDEKSU ;") +
                              catalogue::padded(" Indeks", indexWidth + 1) + catalogue::padded(" Nazwa", 30) +
                              catalogue::polish("         Stan Do sprzedaży") + "  Cena " + textValue("MKCCENA1");
  const int chosen = screen::listDialog(*console, heading, items, 1, {});
  if (chosen <= 0) return std::nullopt;
  // The number chosen is one more than the row's position, so choice 1 gives rows[0]. Reordering
  // the items alone would return the wrong index.
  return rows[static_cast<std::size_t>(chosen - 1)].index;
}

}  // namespace gm::cards
