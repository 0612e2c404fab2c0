/*
 * Lays out lots as fixed-width text lines, for the register's views and for the lot choice. Titles
 * and rows come from separate functions that share only the widths in the style and the constants
 * below, so a column changed in one must be changed in the other. Numbers and dates are formatted
 * by the style's functions, and the columns line up only when those texts have the widths the
 * style states.
 */
#include "warehouse/cards/lots_view.h"

#include <algorithm>
#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "warehouse/cards/lot_code.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;

constexpr std::size_t kLabelWidth = 10, kDocumentWidth = 13;
constexpr std::size_t kSupplierWidth = 15, kSerialWidth = 10, kBatchWidth = 10, kOrderInfoWidth = 15;

// A negative width becomes 0; converted directly to an unsigned size it would turn into a huge
// one.
std::size_t width(int w) { return static_cast<std::size_t>(std::max(w, 0)); }

// A title right-aligned over a column of `w` after a separating blank.
std::string over(std::string_view title, int w) {
  // One column more than `w`, for the blank the rows put before a number. "Cena zak." over a price
  // of 12 gets 13 - 9 = 4 blanks before it. A title that is too long is returned uncut.
  const std::size_t columns = width(w) + 1;
  return title.size() >= columns ? std::string(title) : std::string(columns - title.size(), ' ') + std::string(title);
}

std::string label(const Lot& lot) { return padded(lotLabel(lot.number), kLabelWidth); }

std::string price(double p, const LotViewStyle& style) {
  // Hidden prices still take their full width, so the columns after them stay in place.
  return " " + (style.pricesHidden ? std::string(width(style.priceWidth), ' ') : style.price(p));
}

std::string quantityTitle(const LotViewStyle& style) {
  // The long title takes 11 columns, so a quantity of 10 or fewer gets the short one.
  return style.quantityWidth > 10 ? polish("Ilość jedn.") : "Il.jedn.";
}

}  // namespace

int lotSupplierWidth(const LotViewStyle& style) {
  // With the default widths this is 63 - (24 + 26 + 4) = 9. Both quantity columns are counted even
  // when units are not in use. With units, label, separating blanks and these 63 columns make a
  // row of 78.
  return std::max(63 - (2 * style.priceWidth + 2 * style.quantityWidth + style.unitWidth), 1);
}

double lotQuantityInUnit(const Lot& lot) { return lot.unitFactor == 0 ? lot.stock : lot.stock / lot.unitFactor; }

std::string lotViewTitles(int view, const LotViewStyle& style, std::string_view baseUnit) {
  const int w = lotSupplierWidth(style);
  switch (view) {
    case 1:
      return "Data      " + padded("Dostawca", width(w)) +
             (style.unitsInUse ? padded(" J.m.", width(style.unitWidth) + 1) + over(polish("Ilość"), style.quantityWidth) +
                                     over(quantityTitle(style), style.quantityWidth)
                               : over(polish("Ilość"), style.quantityWidth)) +
             over("Cena zak.", style.priceWidth) + over("Cena sprz.", style.priceWidth);
    case 2:
      // The row sets this quantity straight after the document, with no blank between. over() adds
      // a column to the width it is given, hence the minus one.
      return "Data      Dostawca        Dok. mag.    " + over(std::string(baseUnit), style.quantityWidth - 1) +
             over("Cena zak.", style.priceWidth);
    case 3:
      return "Data      Dostawca        " + polish("D.ważn.  Nr serii   Partia     Lokalizacja");
    default:
      return "Data      Nr serii   " + padded("Info o zlec.", kOrderInfoWidth + 1) + "Nr dostawy";
  }
}

std::string lotViewRow(int view, const Lot& lot, const LotViewStyle& style) {
  switch (view) {
    case 1:
      return label(lot) + padded(lot.supplier, width(lotSupplierWidth(style))) +
             (style.unitsInUse ? " " + padded(lot.entryUnit, width(style.unitWidth)) + " " + style.quantity(lotQuantityInUnit(lot))
                               : std::string()) +
             " " + style.quantity(lot.stock) + price(lot.purchasePrice, style) + price(lot.salePrice, style);
    case 2:
      return label(lot) + padded(lot.supplier, kSupplierWidth) + " " +
             padded(lot.documentKind + " " + lot.documentNumber, kDocumentWidth) + style.quantity(lot.stock) +
             price(lot.purchasePrice, style);
    case 3:
      return label(lot) + padded(lot.supplier, kSupplierWidth) + " " + style.date(lot.validUntil) + " " +
             padded(lot.serial, kSerialWidth) + " " + padded(lot.batch, kBatchWidth) + " " + lot.location;
    default:
      return label(lot) + padded(lot.serial, kSerialWidth) + " " + padded(lot.orderInfo, kOrderInfoWidth) + " " +
             lot.invoice;
  }
}

std::string lotPickHeading(std::string_view index, std::string_view unit, bool unitsInUse) {
  std::string heading = " Specyfikacja dostaw dla indeksu " + catalogue::trimmed(index);
  if (unitsInUse) heading += " jedn.:" + catalogue::trimmed(unit) + " ";
  return heading;
}

namespace {

int pickSupplierWidth(const LotViewStyle& style) {
  // The default widths leave 50 - 13 - 24 = 13 columns, fewer than the usual 15. Wide numbers can
  // make the result negative, so callers pass it through width().
  return std::min(static_cast<int>(kSupplierWidth), 50 - style.quantityWidth - 2 * style.priceWidth);
}

}  // namespace

std::string lotPickTitles(const LotViewStyle& style) {
  const std::size_t supplier = width(pickSupplierWidth(style));
  // The purchase price and the quantity share one title: "Ilość" ends over the quantity.
  const std::string purchase = "Cena zak./Partia";
  // Price, blank and quantity take 12 + 1 + 13 = 26 columns by default. Less the five letters of
  // "Ilość" that leaves 21 for this title, and never fewer than its own 16.
  const int purchaseWidth = std::max(static_cast<int>(purchase.size()), style.priceWidth + 1 + style.quantityWidth - 5);
  return "Data   Nr " + padded("Dostawca/Seria", supplier) + polish("  Dok./Ważność ") + padded(purchase, width(purchaseWidth)) +
         polish("Ilość") +
         over(polish("Cena s./Lok."), style.priceWidth);
}

std::array<std::string, 2> lotPickRows(const Lot& lot, const LotViewStyle& style, double positionFactor,
                                       int quantityDecimals, xbase::Date today) {
  const int supplierWidth = pickSupplierWidth(style);
  double quantity = lot.stock;
  if (style.unitsInUse && positionFactor != 0) {
    // Stock 10 at factor 3 with two decimals gives floor(333.33) / 100 = 3.33. Stock 0.3 at factor
    // 0.1 divides to just under 3 in binary, and without the small addition would show as 2. A
    // factor of 0 leaves the stock in base units.
    const double scale = std::pow(10.0, quantityDecimals);
    // A hair above the quotient keeps an exact one from falling a unit short.
    quantity = std::floor(lot.stock / positionFactor * scale + 1e-9) / scale;
  }
  // A lot without a validity date does not expire, and one valid until today is still good.
  const bool expired = !lot.validUntil.empty() && lot.validUntil < today;
  return {label(lot) + padded(lot.supplier, width(supplierWidth)) + " " +
              padded(lot.documentKind + " " + lot.documentNumber, kDocumentWidth) + price(lot.purchasePrice, style) +
              " " + style.quantity(quantity) + price(lot.salePrice, style),
          padded(lot.orderInfo, kOrderInfoWidth) + " " + padded(lot.serial, kSerialWidth) + " " +
              (expired ? "!* " : "   ") + (lot.validUntil.empty() ? std::string(10, ' ') : style.date(lot.validUntil)) +
              " " + padded(lot.batch, kBatchWidth) + " " + lot.location};
}

}  // namespace gm::cards
