// The stocks of a product per warehouse (KLAFUN -1, F2 on a product card):
// its stock cards in index order on rows 14 to 22 - warehouse, its name,
// with units in use the stock in the unit MKC_DJM chooses (rounded down to
// the quantity decimals), the location, the stock and the card price
// (hidden when MEMBEZCEN hides prices). Enter chooses a card the user may
// enter: any with rights level 2, else only one of the user's warehouses
// ("Brak uprawnień do Kartoteki Magazynowej:" + warehouse otherwise, also
// for a user with no warehouse at all).
//
// Reads the stock cards by one seek along the index order and the
// warehouse names once; needs the console; one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gm::table {
class Table;
}

namespace gm::cards {

// One row of the view.
struct WarehouseStock {
  std::uint32_t recno = 0;  // of the stock card
  std::string warehouse, name, location;
  double stock = 0, stockInUnit = 0, price = 0;
};

// The unit the view shows: its name and its factor to the base unit (the
// base unit when the chosen one has no factor).
struct ShownUnit {
  std::string name;
  double factor = 1;
};

// The unit MKC_DJM chooses among the product's three, of the product the
// table stands on.
ShownUnit unitOfProduct(table::Table& products);

// The rows of the product's stock cards (stock cards and warehouses open,
// catalogue 72 and 83).
std::vector<WarehouseStock> warehouseStocks(const std::string& index, const ShownUnit& unit);

// The view over the product the products table (KC) stands on: the record
// number of the stock card chosen and allowed; none on Esc or refusal.
std::optional<std::uint32_t> chooseWarehouseStock();

}  // namespace gm::cards
