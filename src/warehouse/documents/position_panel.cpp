/*
 * Builds the fixed-width text that surrounds and fills the list of positions, from the header
 * buffers and the position records handed in. Headings, column headers and rows are strings padded
 * or cut with fit, so a header and its row line up only while both use the same widths. The number
 * of the column set selects a layout, which the document kind and the approved set then vary. Row
 * prices go through one helper that blanks them when they are hidden. Nothing here changes a
 * record; the product cards are only searched for names.
 */
#include "warehouse/documents/position_panel.h"

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using enum DocumentKind;

constexpr int kLeft = 1, kWidth = 78;
// The default set also spends 5 columns on the position number with its blank and 3 on separating
// blanks. That makes 5 + 18 + 13 + 4 + 12 + 3 = 55 fixed columns, so a line of 78 leaves 23 for
// the product name.
constexpr std::size_t kIndexColumn = 18, kQuantityColumn = 13, kUnitColumn = 4, kPriceColumn = 12;

std::string date(xbase::Date d) { return xbase::formatDate(d, xbase::context().settings.dateFormat); }

// Numbers with the decimal comma of the session's amounts.
std::string number(double value, int width, int decimals) { return xbase::formatNumberWithComma(value, width, decimals); }

std::string price(double value) {
  // A hidden price still fills its 12 columns, so whatever follows it stays in place.
  return cards::pricesHidden() ? std::string(kPriceColumn, ' ') : amountText(value, "MEMGR", kPriceColumn, priceDecimals());
}

std::string quantity(double value) { return number(value, static_cast<int>(kQuantityColumn), quantityDecimals()); }

// The side is shown for MM, IN and IW, and for PC only in the approved set; other kinds get an
// empty text. A blank sign means both sides on an MM; otherwise anything but "+" reads as an
// issue. The words are padded to ten characters to keep one right edge.
std::string direction(std::optional<DocumentKind> kind, std::string_view sign) {
  const bool shown = kind == MM || kind == IN || kind == IW || (kind == PC && approvedSetShown());
  if (!shown) return {};
  if (kind == MM && sign == " ") return "Dwustronna";
  return polish(sign == "+" ? "Przychód  " : "Rozchód   ");
}

// The name of the product (sought by index in the product cards), cut to
// what is left of the line.
std::string name(const DocumentPosition& p, std::size_t width) {
  // A product table that is not open and an index that is not found both give blanks of the full
  // width, so the row keeps its shape.
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  if (products == nullptr) return fit("", width);
  TablePlace place(*products);
  products->setOrder(1);
  if (!products->seek(xbase::Value(p.index))) return fit("", width);
  return fit(trimmed(products->field(products->layout().find("NAZWA")).strOr("")), width);
}

}  // namespace

std::string amountText(double value, const char* picture, std::size_t width, int decimals) {
  // A blank session picture falls back to the plain number. A value that the picture cannot format
  // becomes an empty text and so shows as blanks.
  const std::string shape = textValue(picture);
  // A picture's own leading room is dropped: the column gives the room.
  const std::string text = trimmed(trimmed(shape).empty()
                                       ? number(value, static_cast<int>(width), decimals)
                                       : xbase::transform(xbase::Value(value), shape).value_or(""));
  // At a width of 12 a text of 5 characters gets 7 blanks in front. A longer text is returned
  // whole, so digits are not lost here, but it pushes the later columns to the right.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

void drawPositionHeading() {
  const std::optional<DocumentKind> kind = currentKind();
  const std::string symbol = KindSymbols::fromSession().symbolOf(textValue("TYP_DOK"));
  std::string first = polish("Dokument: ") + symbol + textValue("R_PRZYROZ") + " " + trimmedValue("R_NRDOK") +
                      polish("  z dn. ") + date(dateValue("R_DATAD")) + polish("  Magazyn: ") +
                      trimmedValue("R_MAGAZYN") + " " + warehouseName(textValue("R_MAGAZYN"));
  put(layout::kPositionHeadingRow, kLeft, fit(first, kWidth));
  std::string second;
  if (kind == MM) second = polish("Mag.przeciwstawny:") + trimmedValue("R_MAG1") + " " + warehouseName(textValue("R_MAG1"));
  else second = contractorLabel(kind) + trimmedValue("R_OPIS");
  const std::string side = direction(kind, textValue("R_PRZYROZ"));
  // The length of the side is taken off first: "Dwustronna" leaves 78 - 10 - 1 = 67 columns for
  // the party, and an empty side leaves 77.
  put(layout::kPositionHeadingRow + 1, kLeft, fit(second, kWidth - side.size() - 1) + " " + side);
}

// The titles are spaced by hand to suit positionRowText, so a changed field width has to be
// followed up in both. A set number outside 2 to 5 gets the default layout.
std::string columnHeader(int set, std::size_t width) {
  switch (set) {
    case 2: return fit(polish("  Lp. Indeks           Kod kreskowy                    R.Op.Konto przec.  Konto 4"), width);
    case 3: {
      // The 40 columns are the 5 of the position number and the 35 of the remark.
      std::string text = fit(polish("  Lp. Uwagi"), 40);
      text += approvedSetShown() ? polish("Uz D.Zmiany ") : polish("Bl ");
      if (currentKind() == PZ) text += "R.Zak";
      if (currentKind() == WZ) text += "R.Spr";
      if (approvedSetShown()) text += "  FK  ";
      return fit(text, width);
    }
    case 4:
      return fit(currentKind() == PC ? polish("  Lp. Ind.przec.          Cena p.  Data akt  M-c  Bl.")
                                     : polish("  Lp. Data dostawy Nr dostawy Ważny do   Data akt  M-c  Bl.   Cena sp."),
                 width);
    case 5: return fit(polish("  Lp. Lokal.  Seria      Partia      K.rodz.  Info o zlec.       Waga"), width);
    default: break;
  }
  // This must stay equal to the name width in positionRowText. Sizes are unsigned, so the width
  // passed in must be at least 55.
  const std::size_t nameWidth = width - (5 + kIndexColumn + kQuantityColumn + kUnitColumn + kPriceColumn + 3);
  // The first title has 12 characters and its padding 18 - 7 = 11, so the name title starts after
  // 23, just as the name does after 5 + 18 in a row.
  return fit(polish("  Lp. Indeks") + std::string(kIndexColumn - 7, ' ') + fit(polish("Nazwa"), nameWidth) +
                 polish("     Ilość J.m.") + polish("    Cena zak"),
             width);
}

void showColumnHeader(int set) {
  put(layout::kPositionListHeaderRow, layout::kPositionListLeft, columnHeader(set, layout::kPositionListWidth));
}

std::string positionRowText(const DocumentPosition& p, int set, std::size_t width) {
  std::string text = p.position + " ";
  switch (set) {
    case 2:
      text += fit(trimmed(p.index), kIndexColumn) + fit(trimmed(p.barcode), 32) + fit(trimmed(p.operationKind), 5) +
              fit(trimmed(p.counterAccount), 13) + trimmed(p.classFourAccount);
      break;
    case 3:
      text += fit(trimmed(p.remark), 35) + (approvedSetShown() ? fit(p.approver, 3) + date(p.changed)
                                                               : fit(p.errorLetter, 3)) +
              " " + fit(trimmed(p.technicalCode), 5) + (approvedSetShown() ? " " + trimmed(p.accounted) : "");
      break;
    case 4:
      // For the new side of a repricing, extra holds the old index, put there by newIndexLine
      // during posting.
      if (currentKind() == PC)
        text += fit(trimmed(p.extra), 18) + price(p.salePrice) + " " + date(p.changed) + " " + fit(p.postedMonth, 4);
      else
        text += fit(trimmed(p.lot), 24) + date(p.validUntil) + " " + date(p.approved) + " " + fit(p.postedMonth, 4) +
                " " + fit(p.errorLetter, 3) + price(p.salePrice);
      break;
    case 5:
      text += fit(trimmed(p.location), 8) + fit(trimmed(p.serial), 11) + fit(trimmed(p.batch), 12) +
              fit(trimmed(p.productClassFourAccount), 9) + fit(trimmed(p.orderInfo), 16) + number(p.weight, 10, 3);
      break;
    default: {
      const std::size_t nameWidth = width - (5 + kIndexColumn + kQuantityColumn + kUnitColumn + kPriceColumn + 3);
      text += fit(trimmed(p.index), kIndexColumn) + name(p, nameWidth) + " " + quantity(p.quantity) + " " +
              fit(trimmed(p.entryUnit), kUnitColumn) + " " + price(p.price);
      break;
    }
  }
  // Some closing fields are added without padding, so this last fit is what gives lines of one set
  // the same length.
  return fit(text, width);
}

void showPositionError(const DocumentPosition& p) {
  if (approvedSetShown()) return;  // the totals have the whole row there
  std::string text;
  if (!trimmed(p.errorLetter).empty())
    text = xbase::functions().call("DAJ_BLADY", xbase::ValueList{xbase::Value(p.errorLetter)}).strOr("");
  // This is written even when the text is empty, so that moving to a position without an error
  // clears the text of the one before.
  put(layout::kPositionTotalsRow, layout::kPositionErrorCol, fit(text, layout::kPositionErrorWidth));
}

}  // namespace gm::documents
