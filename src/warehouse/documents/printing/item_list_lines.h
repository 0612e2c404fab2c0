// The item list of a document as a form prints it: the column header
// lines, and the body - one line per position with its follow-up lines,
// the rule over the totals, the totals line and the amount in words -
// laid out for the form's width and the installation's column widths.
//
// A position's line: its number (or its location when the list is in
// location order), the name wrapped at the name width, the index, the
// quantity in the alternative unit with that unit when units are in use,
// the quantity and unit, up to two price columns with their values, and
// dots for the quantity issued when the kind has that column. Follow-ups:
// the name's second wrapped line with the partner's code of the product
// (WZ, PZ, MM), the lot (batch for WZ and MM, serial number, expiry), the
// location, the PKWiU code with the VAT percent and the operation kind,
// each as the layout switches it on - a barcode that fits goes onto this
// line when there is no second name -; the rest of the name; the barcode;
// the position's remarks. Then the rule and "Razem:" with the quantity
// total when asked and the column totals; the margin given for the print
// ("Marża" with its percent or amount, then "Do zaplaty" with the total
// less the margin); the amount in words of the total to pay, wrapped at
// the form width.
//
// A price change (PC) has its own layout: number, name, index, quantity,
// unit, the old price and the value (for a position of the "+" side the
// quantity at the old price, otherwise the difference between the new and
// the old value); a follow-up with the new index and the new price; the
// rule and the totals of quantity and value. Its prices and values stay
// blank, in their places, where its price columns are off (prices hidden
// from the user).
//
// The quantity in the alternative unit, the header over it and the
// quantity in the base unit keep one order: alternative first, as the
// position's line has them.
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
  // Columns and follow-ups the settings switch on for the kind.
  bool alternativeUnit = false;  // MKC_JM "T"
  bool issuedColumn = false;     // "Il.wydana": WZ with MEMKROP, RW
  bool lots = false;             // MEMWAZ
  bool locations = false;        // MEMLOKAL, for WZ, PZ, RW, MM
  bool taxColumns = false;       // MEMKUVAT, for MM, WZ, RW
  bool operationKinds = false;   // MEMOPEPOZ
  bool barcodeHeader = false;    // MEMKODYPAW
  bool locationOrder = false;    // MEMKOLLOK: the location in place of the number
  int batchWidth = 10, serialWidth = 20, locationWidth = 6, pkwiuWidth = 14;
  std::string totalPicture;      // MEMWAR: the value total of a PC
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
  double alternativeQuantity = 0;  // WDOL of the quantity
  std::string alternativeUnit;
  std::string batch, serial, validUntil;  // PARTIA, NRSER, WAZNYDO as text
  std::string location;
  std::string pkwiu;
  double vatPercent = 0;
  std::string operationKind;
  double weight = 0, volume = 0;   // of one unit
  // PC: the new index and price, and whether the position is of the "+"
  // side.
  std::string newIndex;
  double newPrice = 0;
  bool plusSide = false;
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
  double weight = 0, volume = 0;  // NWAGA, NKUBATURA
};
// A PC's column 1 holds its values (`priceChange`).
ItemListTotals totalsOf(const std::vector<ItemListPosition>& positions, bool priceChange = false);

// The quantity in the alternative unit (WDOL): the quantity when the
// conversion is 0, else quantity x 10^decimals / conversion rounded to 4
// decimals, cut to an integer and divided back.
double alternativeQuantity(double quantity, double conversion, int decimals);

// The margin's amount on the total, and the total to pay: the printed
// column's total (column 1, else column 2) less the margin.
double marginAmount(const Margin& margin, double total);
double payableTotal(const ItemListLayout& layout, const ItemListTotals& totals);

// The body: the positions' lines, then - with a price column or the
// quantity total - the rule and the totals line, then the amount in words
// of the printed total (`words`, empty for none) cut into lines of the
// form's width.
// `owners`, when given, receives for each line the index of the position
// it belongs to (none for the lines after the positions).
std::vector<std::string> bodyLines(const ItemListLayout& layout, const std::vector<ItemListPosition>& positions,
                                   const std::string& words, std::vector<std::optional<std::size_t>>* owners = nullptr);

}  // namespace gm::documents
