// The item list of a document as a form prints it: the column header
// lines, and the body - one line per position with its follow-up lines,
// the rule over the totals, the totals line and the amount in words -
// laid out for the form's width and the installation's column widths.
//
// Built here: the kinds other than PC, with the position's number, name
// (wrapped at the name width: the rest on a follow-up line), index,
// quantity, unit and up to two price columns with their values; the
// follow-ups: the name's second wrapped line (with the partner's code of
// the product for WZ, PZ and MM), the rest of the name, the barcode and
// the position's remarks; the rule and
// "Razem:" with the quantity total when asked and the column totals; the
// margin given for the print ("Marża" with its percent or amount, then
// "Do zaplaty" with the total less the margin); the amount in words of the
// total to pay, wrapped at the form width.
// Not built: the PC layout, the location column, lots, PKWiU and VAT, the
// alternative unit and operation kinds.
//
// Pure; pictures are applied through the xBase picture rules of the
// current context's date settings.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gm::documents {

// A margin given for the print: a percent of the total (the amount is its
// integer part) or an amount.
struct Margin {
  double percent = 0;
  double amount = 0;
};

struct ItemListLayout {
  int formWidth = 80;
  int indexWidth = 20;     // DL_S
  int quantityWidth = 13;  // DL_I
  int unitWidth = 3;       // DL_JM
  int priceWidth = 13;     // DL_C1
  std::string quantityPicture, pricePicture, valuePicture;  // MEMIL, MEMGR, MEMWAR1
  std::string kind;                    // internal code: "WZ", "PZ", "MM" ...
  bool column1 = false, column2 = false;
  std::string heading1, heading2;      // MEMNAZC1, MEMNAZC2
  bool quantityTotal = false;          // MEMDOKIL
  std::optional<Margin> margin;
};

struct ItemListPosition {
  std::string number;  // POZYCJA
  std::string name;    // NAZWA, a blank and NAZWA1 of the product
  std::string partnerCode;
  std::string index;
  double quantity = 0;
  std::string unit;
  double price1 = 0, price2 = 0;
  std::string barcode;
  std::string remarks;
};

// The text cut into lines of the width at blanks (a word longer than the
// width is cut).
std::vector<std::string> wordWrapped(const std::string& text, int width);

// The value width FW: a formatted total's length.
int valueWidth(const ItemListLayout& layout);
// The name column's width: the smaller of what the header lines leave.
int nameWidth(const ItemListLayout& layout);

// One, two or three header lines (a blank second or third line left out).
std::vector<std::string> headerLines(const ItemListLayout& layout);

struct ItemListTotals {
  double quantity = 0;
  double value1 = 0, value2 = 0;  // quantity x price, each rounded to the grosz
};
ItemListTotals totalsOf(const std::vector<ItemListPosition>& positions);

// The margin's amount on the total, and the total to pay: the printed
// column's total (column 1, else column 2) less the margin.
double marginAmount(const Margin& margin, double total);
double payableTotal(const ItemListLayout& layout, const ItemListTotals& totals);

// The body: the positions' lines, then - with a price column or the
// quantity total - the rule and the totals line, then the amount in words
// of the printed total (`words`, empty for none) cut into lines of the
// form's width.
std::vector<std::string> bodyLines(const ItemListLayout& layout, const std::vector<ItemListPosition>& positions,
                                   const std::string& words);

}  // namespace gm::documents
