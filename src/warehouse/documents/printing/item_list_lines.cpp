/*
 * Turns positions into the fixed-width lines of the item list's body. bodyLines takes the name
 * width from nameWidth, lets PositionLines write the lines of each position, then adds the totals
 * and the wrapped closing text. Columns are aligned by counted blanks alone, so widths here must
 * agree with headerLines, secondHeaderTail and totalsColumn. The quantity, margin and total
 * helpers are plain calculations that keep no state.
 */
#include "warehouse/documents/printing/item_list_lines.h"

#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/rounding.h"
#include "warehouse/documents/printing/item_list_text.h"

namespace gm::documents {

using namespace item_list;

namespace {

using catalogue::polish;
using catalogue::trimmed;

// Rounded per position, so the totals add up the figures as printed: 1.25 at 3.33 counts as 4.16,
// not 4.1625.
double value(double quantity, double price) { return xbase::xround(quantity * price, 2); }

// Column 1's value of a position: a PC position not of the "+" side is
// valued by the change of its price.
double firstValue(const ItemListPosition& p, bool priceChange) {
  // 10 pieces going from 5.00 to 6.00 give 60.00 - 50.00 = 10.00, while the "+" side gives 50.00.
  // The outer rounding removes the binary remainder of the subtraction.
  if (priceChange && !p.plusSide) return xbase::xround(value(p.quantity, p.newPrice) - value(p.quantity, p.price1), 2);
  return value(p.quantity, p.price1);
}

// A PC's figures stand at their places whatever its columns, blank as wide
// where the column is off: the prices hidden from the user.
std::string underColumn(bool column, const std::string& figures) {
  return column ? figures : blanks(static_cast<int>(figures.size()));
}

// The lines of one position: the name wrapped, then its line and the
// follow-ups.
class PositionLines {
 public:
  // The first two parts of the name get places beside other columns; parts three to seven are
  // joined into one line, cut to the form's width less the indent of 5. The layout and position
  // are held by reference and must outlive the object.
  PositionLines(const ItemListLayout& l, int name, const ItemListPosition& p) : l_(l), name_(name), p_(p) {
    const std::vector<std::string> parts = wordWrapped(p.name, name);
    if (!parts.empty()) first_ = parts[0];
    if (parts.size() > 1) second_ = parts[1];
    for (std::size_t i = 2; i < parts.size() && i < 7; ++i) rest_ += (rest_.empty() ? "" : " ") + parts[i];
    rest_ = rest_.substr(0, static_cast<std::size_t>(std::max(l.formWidth - 5, 0)));
  }

  void appendTo(std::vector<std::string>& lines) const {
    const bool priceChange = isPriceChange(l_);
    lines.push_back(mainLine());
    bool barcodeTaken = false;
    if (priceChange) {
      // The 3 blanks beyond unit and quantity are the spaces between the columns of the main line,
      // which brings the new price under the old one.
      lines.push_back(blanks(5) + pad(second_, name_) + " " + pad(p_.newIndex, l_.indexWidth) +
                      blanks(l_.unitWidth + l_.quantityWidth + 3) +
                      underColumn(l_.column2, formatted(p_.newPrice, l_.pricePicture)));
    } else if (hasFollowUp()) {
      std::string line = followUp();
      // The barcode moves into the name's place when no further part of the name needs it. Being
      // shorter than the name column, it overwrites blanks without shifting the columns to its
      // right; otherwise it gets its own line below.
      if (rest_.empty() && second_.empty() && !trimmed(p_.barcode).empty() &&
          static_cast<int>(p_.barcode.size()) < name_) {
        line.replace(5, p_.barcode.size(), p_.barcode);
        barcodeTaken = true;
      }
      lines.push_back(line);
    }
    if (!priceChange && !rest_.empty()) lines.push_back(blanks(5) + rest_);
    if (!barcodeTaken && !trimmed(p_.barcode).empty()) lines.push_back(blanks(5) + p_.barcode);
    if (!trimmed(p_.remarks).empty()) lines.push_back(p_.remarks);
  }

 private:
  std::string mainLine() const {
    // In location order the location takes the number's place, widened by numberExtra.
    const std::string number = l_.locationOrder ? pad(p_.location, 4 + numberExtra(l_)) : p_.number;
    std::string line = number + " " + pad(first_, name_) + " " + pad(p_.index, l_.indexWidth);
    if (l_.alternativeUnit && !isPriceChange(l_))
      line += " " + formatted(p_.alternativeQuantity, l_.quantityPicture) + " " + pad(p_.alternativeUnit, l_.unitWidth);
    line += " " + formatted(p_.quantity, l_.quantityPicture) + " " + pad(p_.unit, l_.unitWidth);
    if (isPriceChange(l_))
      return line + " " +
             underColumn(l_.column1, formatted(p_.price1, l_.pricePicture) + " " +
                                         formatted(firstValue(p_, true), l_.valuePicture));
    if (l_.column1) line += " " + formatted(p_.price1, l_.pricePicture) + " " + formatted(value(p_.quantity, p_.price1), l_.valuePicture);
    if (l_.column2) line += " " + formatted(p_.price2, l_.pricePicture) + " " + formatted(value(p_.quantity, p_.price2), l_.valuePicture);
    if (l_.issuedColumn) line += " " + std::string(static_cast<std::size_t>(std::max(l_.quantityWidth, 0)), '.');
    return line;
  }

  std::string lotText() const {
    if (!l_.lots) return {};
    return (carriesBatch(l_) ? " " + pad(p_.batch, l_.batchWidth) : "") + " " + pad(p_.serial, l_.serialWidth) + " " +
           p_.validUntil;
  }

  bool hasFollowUp() const {
    // The texts are trimmed first because padded empty fields are blanks, not empty strings. Tax
    // columns force the line even when the rest is blank.
    return !second_.empty() || (carriesPartnerCode(l_) && !trimmed(p_.partnerCode).empty()) || !trimmed(lotText()).empty() ||
           (l_.locations && !trimmed(p_.location).empty()) || (l_.operationKinds && !trimmed(p_.operationKind).empty()) ||
           l_.taxColumns;
  }

  std::string followUp() const {
    std::string line = blanks(5) + pad(second_, name_);
    if (carriesPartnerCode(l_)) line += " " + pad(p_.partnerCode, 25);
    line += lotText();
    if (l_.locations) line += " " + pad(p_.location, l_.locationWidth);
    if (l_.taxColumns) line += " " + pad(p_.pkwiu, l_.pkwiuWidth) + " " + formatted(p_.vatPercent, "99.9");
    // Padded to the length of the heading without the operation kind, so the kind stands at its
    // column even if the texts before it are shorter than their headings.
    if (l_.operationKinds) line = pad(line, 5 + name_ + static_cast<int>(secondHeaderTail(l_, false).size())) + " " + p_.operationKind;
    return line;
  }

  const ItemListLayout& l_;
  int name_;
  const ItemListPosition& p_;
  std::string first_, second_, rest_;
};

// The rule over the totals and the totals line.
void appendTotals(const ItemListLayout& l, int name, const ItemListTotals& totals, std::vector<std::string>& lines) {
  const int fw = valueWidth(l), column = totalsColumn(l, name);
  if (isPriceChange(l)) {
    // The rule spans quantity, unit, price and value with the spaces between them, beginning at
    // the quantity.
    lines.push_back(blanks(column) + std::string(static_cast<std::size_t>(l.quantityWidth + l.unitWidth + l.priceWidth + fw + 4), '-'));
    lines.push_back(blanks(column) + formatted(totals.quantity, l.quantityPicture) + blanks(l.unitWidth + l.priceWidth + 3) +
                    underColumn(l.column1, formatted(totals.value1, l.totalPicture)));
    return;
  }
  int q = 0, q2 = 0;
  if (l.quantityTotal) {
    // q moves "Razem:" left to the end of the index, so the quantity total falls under its column.
    // With the widths 10, 4 and 9 and a column of 62, q is 26 and the word ends at 36.
    q = l.quantityWidth + l.unitWidth + 2 + (l.column1 ? l.priceWidth + 1 : 0);
    q2 = l.quantityWidth + 1 + (l.column1 ? l.priceWidth + l.unitWidth + 2 : 0);
  }
  // Built from the same parts as the sum line below it, 6 being the length of "Razem:"; a column
  // added to one must be added to the other.
  const int ruleWidth = 6 + (l.column1 ? fw + 1 : 0) + q2 + (l.column2 ? l.priceWidth + fw + 2 : 0);
  lines.push_back(blanks(column - 6 - q) + std::string(static_cast<std::size_t>(ruleWidth), '-'));
  std::string sum = blanks(column - q - 6) + "Razem:";
  if (l.quantityTotal)
    sum += " " + formatted(totals.quantity, l.quantityPicture) + blanks(l.unitWidth + 1 + (l.column1 ? l.priceWidth + 1 : 0));
  if (l.column1) sum += " " + formatted(totals.value1, l.valuePicture);
  if (l.column2) sum += " " + blanks(l.priceWidth + 1) + formatted(totals.value2, l.valuePicture);
  lines.push_back(sum);
  if (l.margin) {
    const double margin = marginAmount(*l.margin, totals.value1);
    // 14 is the room for the label and the percent, or 8 blanks in its place. The payable line has
    // a label one shorter and a picture one digit wider, so both amounts end at the same column.
    const std::string indent = blanks(l.formWidth - 14 - fw);
    lines.push_back(indent + polish("Marża ") + (l.margin->percent > 0 ? formatted(l.margin->percent, "99.99") + " % " : blanks(8)) +
                    formatted(margin, l.valuePicture));
    lines.push_back(indent + "Do zaplaty   " + formatted(totals.value1 - margin, "9" + l.valuePicture));
  }
}

}  // namespace

// Breaks at the last space at or before the width: "steel pipe 20" at 10 gives "steel pipe" and
// "20". A longer word is cut at the width, so every round takes something off. A width of 0 or
// less returns no lines, as such a cut would not progress.
std::vector<std::string> wordWrapped(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  const std::size_t limit = static_cast<std::size_t>(width);
  std::string rest = catalogue::trimmed(text);
  while (!rest.empty()) {
    if (rest.size() <= limit) {
      lines.push_back(rest);
      break;
    }
    std::size_t cut = rest.rfind(' ', limit);
    if (cut == std::string::npos || cut == 0) cut = limit;
    lines.push_back(catalogue::rightTrimmed(rest.substr(0, cut)));
    rest = catalogue::trimmed(rest.substr(cut));
  }
  return lines;
}

// Uses the same rounded values as the printed lines; weight and volume are summed unrounded.
ItemListTotals totalsOf(const std::vector<ItemListPosition>& positions, bool priceChange) {
  ItemListTotals totals;
  for (const ItemListPosition& p : positions) {
    totals.quantity += p.quantity;
    totals.value1 += firstValue(p, priceChange);
    totals.value2 += value(p.quantity, p.price2);
    totals.weight += p.quantity * p.weight;
    totals.volume += p.quantity * p.volume;
  }
  return totals;
}

double alternativeQuantity(double quantity, double conversion, int decimals) {
  if (conversion == 0) return quantity;
  const double scale = std::pow(10.0, decimals);
  // Cuts rather than rounds up: 20 by 3 with two decimals is 666.6667, cut to 666, so 6.66.
  // Rounding to 4 places before the cut keeps a quotient a hair below a whole number from losing a
  // unit.
  return xbase::xround(std::trunc(xbase::xround(quantity * scale / conversion, 4)) / scale, decimals);
}

double marginAmount(const Margin& margin, double total) {
  // A percent is cut to whole units, 5 % of 250.50 being 12, and wins over the amount; an amount
  // is returned unchanged.
  return margin.percent > 0 ? std::trunc(total * margin.percent / 100) : margin.amount;
}

double payableTotal(const ItemListLayout& layout, const ItemListTotals& totals) {
  // The second column's total counts when the first column is off.
  const double total = layout.column1 ? totals.value1 : totals.value2;
  return layout.margin ? total - marginAmount(*layout.margin, totals.value1) : total;
}

std::vector<std::string> bodyLines(const ItemListLayout& l, const std::vector<ItemListPosition>& positions,
                                   const std::string& words, std::vector<std::optional<std::size_t>>* owners) {
  const int name = nameWidth(l);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    PositionLines(l, name, positions[i]).appendTo(lines);
    // resize fills just the entries for lines added since the last call, so a position with two
    // lines followed by one with a single line gives 0, 0, 1. The vector must come in empty, or
    // its old entries would stay.
    if (owners != nullptr) owners->resize(lines.size(), i);
  }
  if (l.quantityTotal || l.column1) appendTotals(l, name, totalsOf(positions, isPriceChange(l)), lines);
  for (const std::string& part : wordWrapped(words, l.formWidth)) lines.push_back(part);
  // The totals and closing text belong to no position and are marked with nullopt.
  if (owners != nullptr) owners->resize(lines.size(), std::nullopt);
  return lines;
}

}  // namespace gm::documents
