// The widths and header lines of a document's item list (item_list_lines.h).
#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/printing/item_list_lines.h"
#include "warehouse/documents/printing/item_list_text.h"

namespace gm::documents {
namespace item_list {

// Its columns must keep the order and widths of PositionLines::followUp: 26 is a space and the 25
// places of the partner code. followUp calls it without the operation kind to find where that kind
// starts.
std::string secondHeaderTail(const ItemListLayout& l, bool withOperation) {
  using catalogue::polish;
  std::string tail;
  if (l.kind == "WZ") tail = pad(" Ind.odb.", 26);
  if (l.kind == "PZ") tail = pad(" Ind.dost.", 26);
  if (l.kind == "MM") tail = pad(" Ind.odb", 26);
  if (l.lots) tail += (carriesBatch(l) ? pad(" Partia", l.batchWidth + 1) : "") + " " + pad("Seria", l.serialWidth) + polish(" D.ważn. ");
  if (l.locations) tail += pad(" Lokal.", l.locationWidth + 1);
  if (l.taxColumns) tail += pad(" PKWiU", l.pkwiuWidth + 1) + " %VAT";
  if (l.operationKinds && withOperation) tail += " R.Op.";
  return tail;
}

// For a price change this is where the quantity starts. Otherwise it is the end of the unit, or of
// price 1 when column 1 is on. With name 20, index 10, quantity 10, unit 4, price 9 and no number
// extra it is 52, and 62 with column 1.
int totalsColumn(const ItemListLayout& l, int name) {
  if (isPriceChange(l)) return 5 + name + l.indexWidth + 2 + numberExtra(l);
  int column = 6 + name + l.indexWidth + 1 + l.quantityWidth + 1 + l.unitWidth + numberExtra(l);
  if (l.alternativeUnit) column += l.quantityWidth + l.unitWidth + 2;
  if (l.column1) column += l.priceWidth + 1;
  return column;
}

}  // namespace item_list

using namespace item_list;

namespace {

// What the columns after the name take on the first header line.
int columnsAfterName(const ItemListLayout& l) {
  // Must count what mainLine prints besides the name, separating spaces included. A price change
  // has one price column counted even when it is switched off, because its place is then filled
  // with blanks.
  int width = 6 + numberExtra(l) + l.indexWidth + 1 + l.quantityWidth + l.unitWidth + 1;
  const int priceColumn = l.priceWidth + 1 + valueWidth(l) + 1;
  if (isPriceChange(l)) return width + priceColumn;
  if (l.alternativeUnit) width += l.quantityWidth + 1 + l.unitWidth + 1;
  if (l.column1) width += priceColumn;
  if (l.column2) width += priceColumn;
  if (l.issuedColumn) width += l.quantityWidth + 1;
  return width;
}

std::string numberAndName(const ItemListLayout& l, int name) {
  if (name <= 0) return "  Lp ";
  return l.locationOrder ? pad("Lokal. Nazwa", name + 8) : pad("  Lp Nazwa", name + 6);
}

// Sets the new index under the index and the new price under the price of the line above, matching
// the second line that appendTo writes.
std::string priceChangeSecondLine(const ItemListLayout& l, int name) {
  return blanks(6 + numberExtra(l) + name) + pad("Przec.ind", l.indexWidth + 1) +
         blanks(l.quantityWidth + l.unitWidth + 2) + right("Przec.cena", l.priceWidth);
}

}  // namespace

// Measured on a printed zero, so the width follows the picture.
int valueWidth(const ItemListLayout& layout) { return static_cast<int>(formatted(0, layout.valuePicture).size()); }

// Both header lines share one name column, so the tighter one decides. On a form of 80 with 50
// taken after the name 30 remain, but a tail of 52 leaves 80 - 5 - 52 = 23. Too narrow a form
// gives 0, and wordWrapped then returns no name lines.
int nameWidth(const ItemListLayout& layout) {
  int width = layout.formWidth - columnsAfterName(layout);
  const std::string tail = isPriceChange(layout) ? std::string() : secondHeaderTail(layout, true);
  if (!tail.empty()) width = std::min(width, layout.formWidth - 5 - static_cast<int>(tail.size()));
  return std::max(width, 0);
}

std::vector<std::string> headerLines(const ItemListLayout& l) {
  using catalogue::polish;
  const int name = nameWidth(l), fw = valueWidth(l);
  const bool priceChange = isPriceChange(l);
  // The headings follow mainLine column by column, so a change in one needs the same change in the
  // other. Widths with + 1 include the separating space.
  std::string first = numberAndName(l, name) + pad("Indeks", l.indexWidth + 1);
  if (l.alternativeUnit && !priceChange)
    first += right(polish("Ilość J"), l.quantityWidth) + pad(" J.M.", l.unitWidth + 1) + right(polish("Ilość"), l.quantityWidth + 1);
  else
    first += right(polish("Ilość"), l.quantityWidth);
  first += pad(" J.M.", l.unitWidth + 1);
  if (priceChange) {
    first += right("Cena", l.priceWidth + 1) + right(polish("Wartość"), fw + 1);
  } else {
    if (l.column1) first += right(catalogue::trimmed(l.heading1), l.priceWidth + 1) + right(polish("Wartość"), fw + 1);
    if (l.column2) first += right(catalogue::trimmed(l.heading2), l.priceWidth + 1) + right(polish("Wartość"), fw + 1);
    if (l.issuedColumn) first += right("Il.wydana", l.quantityWidth + 1);
  }
  std::vector<std::string> lines = {first};
  const std::string tail = priceChange ? std::string() : secondHeaderTail(l, true);
  // A price change has a second line in any case, another kind when its tail has columns. The 5
  // blanks stand for the number and its space.
  if (priceChange) lines.push_back(priceChangeSecondLine(l, name));
  else if (!tail.empty()) lines.push_back(blanks(name > 0 ? name + 5 : 5) + tail);
  if (l.barcodeHeader) lines.push_back(pad("     Kod Paskowy", l.formWidth));
  return lines;
}

}  // namespace gm::documents
