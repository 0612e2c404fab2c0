// The four views of the lots register - column titles and one row per lot
// - and the quantity of a lot in its delivery unit. View 1: supplier,
// delivery unit and quantity in it (when units are in use), stock,
// purchase and selling price; view 2: supplier, document, stock, purchase
// price; view 3: validity, serial number, batch, location; view 4: serial
// number, order information, invoice number. Prices are blank when they
// are hidden from the user.
//
// Also the two rows of a lot in the lot choice of document entry, under
// the heading " Specyfikacja dostaw dla indeksu ": label, supplier,
// document, purchase price, quantity (in the position's unit, rounded
// down), selling price; then order information, serial number, validity
// ("!* " before an expired date), batch and location.
//
// Pure functions over the widths and texts given; lines are in the
// screen's code page.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "warehouse/cards/card_records.h"

namespace gm::cards {

inline constexpr int kLotViews = 4;

// How a view lays out its columns: the widths of the quantity, price and
// unit pictures, and the number texts.
struct LotViewStyle {
  int quantityWidth = 13, priceWidth = 12, unitWidth = 4;
  bool unitsInUse = false, pricesHidden = false;
  std::function<std::string(double)> quantity, price;
  std::function<std::string(xbase::Date)> date;
};

// The supplier's width in view 1: what the numbers leave of 63 columns.
int lotSupplierWidth(const LotViewStyle& style);

// The quantity in the delivery unit: the stock over the factor, or the
// stock when the factor is 0.
double lotQuantityInUnit(const Lot& lot);

// The titles of the view (1..4); `baseUnit` heads view 2's quantity.
std::string lotViewTitles(int view, const LotViewStyle& style, std::string_view baseUnit);

// The lot's row of the view.
std::string lotViewRow(int view, const Lot& lot, const LotViewStyle& style);

// The heading of a card's lot choice; with units in use it names the
// position's unit.
std::string lotPickHeading(std::string_view index, std::string_view unit, bool unitsInUse);

// The column titles over those two rows, cut to the widths of the rows.
std::string lotPickTitles(const LotViewStyle& style);

// The two rows of the lot in the lot choice: its quantity in a unit of
// `positionFactor` base units (rounded down to `quantityDecimals`) when
// units are in use and the factor is set; the validity marked when it is
// before `today`.
std::array<std::string, 2> lotPickRows(const Lot& lot, const LotViewStyle& style, double positionFactor,
                                       int quantityDecimals, xbase::Date today);

}  // namespace gm::cards
