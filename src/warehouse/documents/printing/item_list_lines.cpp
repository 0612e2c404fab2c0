#include "warehouse/documents/printing/item_list_lines.h"

#include <algorithm>
#include <cmath>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/rounding.h"
#include "platform/xbase/value.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;

std::string blanks(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), ' '); }

std::string right(std::string_view text, int width) {
  const std::string cut(text.substr(0, static_cast<std::size_t>(std::max(width, 0))));
  return blanks(width - static_cast<int>(cut.size())) + cut;
}

std::string pad(std::string_view text, int width) { return padded(text, static_cast<std::size_t>(std::max(width, 0))); }

std::string formatted(double number, const std::string& picture) {
  return xbase::transform(xbase::Value::number(number, 17, 4), picture).value_or(std::string());
}

double value(double quantity, double price) { return xbase::xround(quantity * price, 2); }

bool carriesPartnerCode(const std::string& kind) { return kind == "WZ" || kind == "PZ" || kind == "MM"; }

// What the columns after the name take on the first header line.
int columnsAfterName(const ItemListLayout& l) {
  int width = 6 + l.indexWidth + 1 + l.quantityWidth + l.unitWidth + 1;
  const int priceColumn = l.priceWidth + 1 + valueWidth(l) + 1;
  if (l.column1) width += priceColumn;
  if (l.column2) width += priceColumn;
  return width;
}

std::string secondHeaderTail(const ItemListLayout& l) {
  if (l.kind == "WZ") return pad(" Ind.odb.", 26);
  if (l.kind == "PZ") return pad(" Ind.dost.", 26);
  if (l.kind == "MM") return pad(" Ind.odb", 26);
  return {};
}

// The first column of the totals.
int totalsColumn(const ItemListLayout& l, int name) {
  int column = 6 + name + l.indexWidth + 1 + l.quantityWidth + 1 + l.unitWidth;
  if (l.column1) column += l.priceWidth + 1;
  return column;
}

}  // namespace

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

int valueWidth(const ItemListLayout& layout) { return static_cast<int>(formatted(0, layout.valuePicture).size()); }

int nameWidth(const ItemListLayout& layout) {
  int width = layout.formWidth - columnsAfterName(layout);
  if (!secondHeaderTail(layout).empty()) width = std::min(width, layout.formWidth - 5 - 26);
  return std::max(width, 0);
}

std::vector<std::string> headerLines(const ItemListLayout& l) {
  const int name = nameWidth(l), fw = valueWidth(l);
  std::string first = name > 0 ? pad("  Lp Nazwa", name + 6) : "  Lp ";
  first += pad("Indeks", l.indexWidth + 1) + right(polish("Ilość"), l.quantityWidth) + pad(" J.M.", l.unitWidth + 1);
  if (l.column1) first += right(catalogue::trimmed(l.heading1), l.priceWidth + 1) + right(polish("Wartość"), fw + 1);
  if (l.column2) first += right(catalogue::trimmed(l.heading2), l.priceWidth + 1) + right(polish("Wartość"), fw + 1);
  std::vector<std::string> lines = {first};
  const std::string tail = secondHeaderTail(l);
  if (!tail.empty()) lines.push_back(blanks(name > 0 ? name + 5 : 5) + tail);
  return lines;
}

ItemListTotals totalsOf(const std::vector<ItemListPosition>& positions) {
  ItemListTotals totals;
  for (const ItemListPosition& p : positions) {
    totals.quantity += p.quantity;
    totals.value1 += value(p.quantity, p.price1);
    totals.value2 += value(p.quantity, p.price2);
  }
  return totals;
}

double marginAmount(const Margin& margin, double total) {
  return margin.percent > 0 ? std::trunc(total * margin.percent / 100) : margin.amount;
}

double payableTotal(const ItemListLayout& layout, const ItemListTotals& totals) {
  const double total = layout.column1 ? totals.value1 : totals.value2;
  return layout.margin ? total - marginAmount(*layout.margin, totals.value1) : total;
}

std::vector<std::string> bodyLines(const ItemListLayout& l, const std::vector<ItemListPosition>& positions,
                                   const std::string& words) {
  const int name = nameWidth(l), fw = valueWidth(l);
  std::vector<std::string> lines;
  for (const ItemListPosition& p : positions) {
    const std::vector<std::string> nameParts = wordWrapped(p.name, name);
    std::string line = p.number + " " + pad(nameParts.empty() ? "" : nameParts[0], name) + " " + pad(p.index, l.indexWidth) +
                       " " + formatted(p.quantity, l.quantityPicture) + " " + pad(p.unit, l.unitWidth);
    if (l.column1) line += " " + formatted(p.price1, l.pricePicture) + " " + formatted(value(p.quantity, p.price1), l.valuePicture);
    if (l.column2) line += " " + formatted(p.price2, l.pricePicture) + " " + formatted(value(p.quantity, p.price2), l.valuePicture);
    lines.push_back(line);
    const bool partner = carriesPartnerCode(l.kind) && !catalogue::trimmed(p.partnerCode).empty();
    const std::string second = nameParts.size() > 1 ? nameParts[1] : std::string();
    if (!second.empty() || partner)
      lines.push_back(blanks(5) + pad(second, name) + (carriesPartnerCode(l.kind) ? " " + pad(p.partnerCode, 25) : ""));
    std::string rest;
    for (std::size_t i = 2; i < nameParts.size() && i < 7; ++i) rest += (rest.empty() ? "" : " ") + nameParts[i];
    if (!catalogue::trimmed(rest).empty()) lines.push_back(blanks(5) + rest.substr(0, static_cast<std::size_t>(std::max(l.formWidth - 5, 0))));
    if (!catalogue::trimmed(p.barcode).empty()) lines.push_back(blanks(5) + p.barcode);
    if (!catalogue::trimmed(p.remarks).empty()) lines.push_back(p.remarks);
  }
  if (l.quantityTotal || l.column1) {
    const ItemListTotals totals = totalsOf(positions);
    const int column = totalsColumn(l, name);
    int q = 0, q2 = 0;
    if (l.quantityTotal) {
      q = l.quantityWidth + l.unitWidth + 2 + (l.column1 ? l.priceWidth + 1 : 0);
      q2 = l.quantityWidth + 1 + (l.column1 ? l.priceWidth + l.unitWidth + 2 : 0);
    }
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
      const std::string indent = blanks(l.formWidth - 14 - fw);
      lines.push_back(indent + polish("Marża ") +
                      (l.margin->percent > 0 ? formatted(l.margin->percent, "99.99") + " % " : blanks(8)) +
                      formatted(margin, l.valuePicture));
      lines.push_back(indent + "Do zaplaty   " + formatted(totals.value1 - margin, "9" + l.valuePicture));
    }
  }
  for (const std::string& part : wordWrapped(words, l.formWidth)) lines.push_back(part);
  return lines;
}

}  // namespace gm::documents
