// The layouts of the opening-balance listings: the card list "BO" (two
// lines a card: index, unit, account, price, year-start quantity and
// value, then the name; on the stock cards a heading and a total per
// warehouse) and the sums per warehouse "1BO", printed and on screen, with
// "RAZEM" at the end.
#include <algorithm>
#include <tuple>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/output/screen_preview.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/module/warehouse_access.h"
#include "warehouse/periods/opening/opening_listing_support.h"
#include "warehouse/periods/stocktaking/preview_support.h"
#include "warehouse/periods/stocktaking/report_support.h"

namespace gm::opening {

namespace {

using catalogue::polish;
using stocktaking::LineText;
using stocktaking::layoutHook;
using stocktaking::rightAligned;
using stocktaking::rowHook;
using stocktaking::printLine;
using xbase::Value;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
OpeningListingState& state() { return openingListingState(); }
bool hidden() { return cards::pricesHidden(); }
int number(const char* name, int fallback) { return static_cast<int>(documents::numberValue(name, fallback)); }
// True when what follows the first two characters of MKCMC is exactly "00". ListingLine::price
// passes it to openingPrice, which then takes the card's own price instead of value divided by
// quantity.
bool balanceOpen() { return documents::textValue("MKCMC").substr(2) == "00"; }
// A negative count is raised to 0 first, because cast to std::size_t it would become a huge
// length.
std::string dashes(int count) { return std::string(static_cast<std::size_t>(std::max(count, 0)), '-'); }

// The unit of the stock-card list: 1 base, 2 or 3 an alternate unit.
int listUnit() { return state().products ? 1 : xbase::context().extension<OpeningUnitChoice>().unit; }
// False on every product listing, since listUnit returns 1 there whatever unit was last chosen.
// The branches for alternate units therefore deal with stock cards only.
bool alternateUnit() { return listUnit() > 1; }

// The card in hand as a listing shows it.
struct ListingLine {
  // Filled by currentLine for both the printout and the preview. The strings stay empty and the
  // amounts keep their defaults when there is no valid record.
  std::string warehouse, index, unit, alternateUnit, account, name, secondName;
  double cardPrice = 0;
  OpeningSums sums;
  double price() const { return openingPrice(cardPrice, sums, balanceOpen(), number("A_ROU2", 2)); }
  // The printed price of an alternate-unit list: the value per base unit, the value itself without quantity.
  double printedAlternatePrice() const {
    // With a value of 100, a quantity of 3 and two decimals this gives 33.33. Neither the card's
    // price nor balanceOpen plays a part here, unlike in price().
    return sums.quantity == 0 ? sums.value : xbase::xround(sums.value / sums.quantity, number("A_ROU2", 2));
  }
};

// Reads the record under the pointer of the selected work area, so the right table has to be
// selected before a layout runs; startOpeningListing does that. The record type follows
// state().products, which must match the selected table.
ListingLine currentLine() {
  ListingLine line;
  table::Table* t = areas().currentTable();
  if (t == nullptr || !t->valid()) return line;
  cards::CardStore store(false);
  if (state().products) {
    const cards::ProductCard product = catalogue::RecordMap<cards::ProductCard>(t->layout()).read(*t);
    line.index = product.index;
    line.account = cards::fieldText(*t, "KONTOMAT");
    line.cardPrice = product.price;
    line.sums.quantity = product.year.opening;
    const bool restricted = restrictedToList();
    // The product record supplies the quantity, but the value is added up from the product's stock
    // cards. For a restricted user only the cards of admitted warehouses count.
    for (const cards::StockCard& card : store.stockCardsOf(product.index))
      if (!restricted || warehouse::WarehouseAccess::current().admitsWarehouseNumber(card.warehouse))
        line.sums.value += card.year.openingValue;
    // Rounded once, after the loop, so that rounding differences of single cards do not pile up in
    // the sum.
    line.sums.value = xbase::xround(line.sums.value, 2);
  } else {
    const cards::StockCard card = catalogue::RecordMap<cards::StockCard>(t->layout()).read(*t);
    line.warehouse = card.warehouse;
    line.index = card.index;
    line.cardPrice = card.price;
    line.sums = {card.year.openingQuantity, xbase::xround(card.year.openingValue, number("A_ROU", 2))};
  }
  // Only stock-card listings get in here, so moving the pointer of the products table does not
  // disturb the table being listed.
  if (const auto product = store.findProduct(line.index); product && alternateUnit()) {
    table::Table& products = store.products().records().table();
    products.goTo(product->recno);
    const bool second = listUnit() == 2;
    line.alternateUnit = cards::fieldText(products, second ? "JEDNMIARY2" : "JEDNMIARY3");
    const int factor = products.layout().find(second ? "PRZEL_JM2" : "PRZEL_JM3");
    // A missing or non-numeric factor counts as 0, and inAlternateUnits then leaves the whole
    // quantity in the rest. With a quantity of 25 and a factor of 10 the line gets 2 whole units
    // and a rest of 5.
    std::tie(line.sums.whole, line.sums.rest) =
        inAlternateUnits(line.sums.quantity, factor < 0 ? 0 : products.field(factor).numOr(0));
  }
  // A card whose product is not found is still listed with its amounts; only the names and the
  // base unit stay blank.
  if (const auto product = store.findProduct(line.index)) {
    line.name = product->record.name;
    line.secondName = product->record.secondName;
    line.unit = product->record.unitOfMeasure;
  }
  return line;
}

// The printed columns.
int indexWidth() { return number("DL_S", 20); }
// The width of a unit's name: the product's unit field.
int unitWidth() {
  // The products table has to be open for its field width to be used. Otherwise, or without the
  // field, DL_JM decides, with 4 as the last resort.
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  const int field = products == nullptr ? -1 : products->layout().find("JEDNMIARY");
  return field < 0 ? number("DL_JM", 4) : products->layout().field(field).width;
}
// This width and the two below are measured on the formatted text of zero, so the columns follow
// the formatting functions without a second set of numbers. That holds as long as the text is
// equally long for other amounts.
int priceWidth() { return static_cast<int>(stocktaking::priceText1(0).size()); }
int quantityWidth() { return static_cast<int>(stocktaking::quantityText1(0).size()); }
int valueWidth() { return static_cast<int>(stocktaking::valueText1(0).size()); }
int accountWidth() {
  table::Table* products = catalogue::openedTable(cards::kProductsTable);
  const int field = products == nullptr ? -1 : products->layout().find("KONTOMAT");
  // Width 0 stands for a table that is not open or has no account field; priceEnd still adds the
  // one-column gap.
  return field < 0 ? 0 : products->layout().field(field).width;
}
// The 2 is one blank after the index and one after the unit: widths of 20 and 4 put the account at
// column 26.
int accountCol() { return indexWidth() + unitWidth() + 2; }
int priceEnd() { return accountCol() + (state().products ? accountWidth() + 1 : 0) + priceWidth(); }
// The helpers shared by both listings, amounts and printClosingTotals, tell them apart by NZ and
// not by the state.
bool sumsListing() { return catalogue::trimmed(documents::textValue("NZ")) == "1BO"; }
// With the width set by sumsSetUp both branches give the same column: 49 + quantity + value, less
// the value width and 1, is 48 + quantity. A change to that width or to this 48 has to be made in
// both places.
int quantityEnd() { return sumsListing() ? 48 + quantityWidth() : state().width - valueWidth() - 1; }
int valueEnd() { return state().width; }

// Where the columns of an alternate-unit list end, right to left.
struct AlternateColumns {
  int value, price, baseUnit, rest, alternateUnit, whole;
};
// Each end is the next one to the right, less that column's width and one blank. With a line of
// 102, value 15, price 12, units 4 and quantities 14, the ends are 102, 86, 73, 68, 53 and 48. The
// header, the card lines and the totals all take their places from here, which keeps them aligned.
AlternateColumns alternateColumns() {
  const int value = state().width;
  const int price = value - valueWidth() - 1;
  const int baseUnit = price - priceWidth() - 1;
  const int rest = baseUnit - unitWidth() - 1;
  const int alternateUnit = rest - quantityWidth() - 1;
  return {value, price, baseUnit, rest, alternateUnit, alternateUnit - unitWidth() - 1};
}

// Writes the amounts of card lines and of totals alike, so a total stands under its column. When
// prices are hidden the value is left out and the quantities remain.
void amounts(LineText& line, const OpeningSums& sums) {
  if (alternateUnit() && !sumsListing()) {
    const AlternateColumns at = alternateColumns();
    line.endingAt(at.whole, stocktaking::quantityText1(sums.whole));
    line.endingAt(at.rest, stocktaking::quantityText1(sums.rest));
  } else {
    line.endingAt(quantityEnd(), stocktaking::quantityText1(sums.quantity));
  }
  if (!hidden()) line.endingAt(valueEnd(), stocktaking::valueText1(sums.value));
}

void totalLines(const std::string& label, const OpeningSums& sums, int ruleFrom) {
  // The 2 counts the label line and the amounts line, which are printed right after it.
  output::checkPage(2);
  LineText first;
  first.at(0, label);
  first.at(ruleFrom, dashes(state().width - ruleFrom));
  printLine(first.text());
  LineText second;
  amounts(second, sums);
  printLine(second.text());
}

void groupTotal() {
  OpeningListingState& s = state();
  // The label "RAZEM MAGAZYN " is 14 characters long, so the rule starts straight after a
  // warehouse code of DL_MG characters, at column 17 for a code of 3.
  totalLines("RAZEM MAGAZYN " + s.warehouse, s.groupSums, 14 + number("DL_MG", 3));
  // Cleared only after printing, so the next warehouse starts from zero. The overall sums are not
  // touched.
  s.groupSums = {};
}

void listSetUp() {
  OpeningListingState& s = state();
  s.groupSums = s.overallSums = {};
  // An empty warehouse tells listLine that no group is open yet, so the first card prints a
  // heading without a total before it.
  s.warehouse.clear();
  const int base = indexWidth() + unitWidth() + priceWidth() + quantityWidth() + valueWidth() + 4;
  // The 4 in base is the blanks between five columns. Widths of 20, 4, 12, 14 and 15 make 69, so
  // the minimum of 85 applies; a product list adds the account column and its blank before the
  // comparison.
  s.width = std::max(85, base + (s.products ? accountWidth() + 1 : 0));
  // Replaces the width just computed. The names begin at the index width + 1, so a minimum of 82 +
  // the index width leaves them 81 columns.
  if (alternateUnit())
    s.width = std::max(82 + indexWidth(), 2 * unitWidth() + priceWidth() + 2 * quantityWidth() + valueWidth() + 6);
}

void alternateHeader() {
  const AlternateColumns at = alternateColumns();
  LineText first;
  first.at(0, "Indeks ");
  first.at(indexWidth() + 1, "Nazwa");
  printLine(first.text());
  LineText second;
  second.endingAt(at.whole, polish("Ilość"));
  second.endingAt(at.alternateUnit, listUnit() == 2 ? "JM2" : "JM3");
  second.endingAt(at.rest, polish("Ilość"));
  second.endingAt(at.baseUnit, " JM1");
  if (!hidden()) {
    second.endingAt(at.price, "Cena");
    second.endingAt(at.value, polish("Wartość"));
  }
  printLine(second.text());
}

void alternateLine(const ListingLine& line) {
  const AlternateColumns at = alternateColumns();
  LineText first;
  first.at(0, line.index);
  first.at(indexWidth() + 1, catalogue::trimmed(line.name) + " " + catalogue::trimmed(line.secondName));
  printLine(first.text());
  LineText second;
  amounts(second, line.sums);
  // Unit names are placed by their start, the column's end less its width, so that short names
  // line up on the left, while the figures line up on the right.
  second.at(at.alternateUnit - unitWidth(), line.alternateUnit);
  second.at(at.baseUnit - unitWidth(), line.unit);
  if (!hidden()) second.endingAt(at.price, stocktaking::priceText1(line.printedAlternatePrice()));
  printLine(second.text());
}

void listHeader() {
  OpeningListingState& s = state();
  const std::string third = s.products      ? (s.byName ? "WG NAZWY" : "WG INDEKSU")
                            : alternateUnit() ? std::string("wg ") + (listUnit() == 2 ? "drugiej" : "trzeciej") +
                                                    " jednostki miary"
                                              : "";
  output::writeStandardHeader(s.width, {"BILANS OTWARCIA", polish(s.products ? "KARTOTEKA PRODUKTÓW" : "KARTOTEKA MAGAZYNOWA"),
                                        third});
  // An alternate-unit list has its own column titles, but the closing rule must be printed here
  // too before leaving.
  if (alternateUnit()) {
    alternateHeader();
    printLine(std::string(static_cast<std::size_t>(s.width), '='));
    return;
  }
  LineText first;
  first.at(0, "Indeks ");
  first.at(indexWidth() + 1, "J.M.");
  if (s.products) first.at(accountCol(), "Konto");
  if (!hidden()) first.endingAt(priceEnd(), "Cena");
  // The title has 21 letters, so it ends at the right edge of the line.
  first.at(s.width - 21, polish("Stan na początek roku"));
  printLine(first.text());
  LineText second;
  second.at(4, "Nazwa");
  if (!hidden()) second.endingAt(priceEnd(), "kartotekowa");
  // "Ilość" has 5 letters and so ends at the width less the value width and 1, which is where
  // quantityEnd puts the figures.
  second.at(s.width - valueWidth() - 6, polish("Ilość"));
  second.at(s.width - 7, polish("Wartość"));
  printLine(second.text());
  printLine(std::string(static_cast<std::size_t>(s.width), '='));
}

// Groups are found by comparing each card with the previous one's warehouse, so the cards must
// arrive in warehouse order; otherwise a warehouse would get several headings and partial totals.
// The total of the last group is left to printClosingTotals, as no further card comes to trigger
// it.
void listLine() {
  OpeningListingState& s = state();
  const ListingLine line = currentLine();
  if (!s.products && line.warehouse != s.warehouse) {
    // Must come before s.warehouse is replaced, since groupTotal prints the code kept there.
    if (!s.warehouse.empty()) groupTotal();
    s.warehouse = line.warehouse;
    // Counts the heading, its rule and the two lines of the first card, so that a heading is not
    // parted from its first card.
    output::checkPage(4);
    printLine(line.warehouse + " " + catalogue::trimmed(documents::warehouseName(line.warehouse)));
    // The rule covers the code, one blank and 40 columns of name.
    printLine(dashes(number("DL_MG", 3) + 41));
  }
  output::checkPage(2);
  // Added before the branch for alternate units, so that both kinds of line enter the totals.
  s.groupSums += line.sums;
  s.overallSums += line.sums;
  if (alternateUnit()) return alternateLine(line);
  LineText first;
  first.at(0, line.index);
  first.at(indexWidth() + 1, line.unit);
  if (s.products) first.at(accountCol(), line.account);
  if (!hidden()) first.endingAt(priceEnd(), stocktaking::priceText1(line.price()));
  amounts(first, line.sums);
  printLine(first.text());
  printLine("    " + line.name.substr(0, std::min<std::size_t>(40, line.name.size())) + " " +
            line.secondName.substr(0, std::min<std::size_t>(40, line.secondName.size())));
}

void sumsSetUp() {
  OpeningListingState& s = state();
  s.overallSums = {};
  // The 49 is the 48 columns before the quantity and one blank before the value: widths of 14 and
  // 15 give a line of 78.
  s.width = 49 + quantityWidth() + valueWidth();
}

void sumsHeader() {
  const int width = state().width;
  output::writeStandardHeader(width, {polish("B.O. ZESTAWIENIE SUM DLA MAGAZYNÓW"), "", ""});
  LineText first;
  first.at(0, "Mag.");
  first.at(number("DL_MG", 3) + 1, "Nazwa");
  first.at(width - 21, polish("Stan na początek roku"));
  printLine(first.text());
  LineText second;
  // The 5 letters end at 48 + the quantity width, the quantity's end; the 7 letters of the next
  // title end at the full width.
  second.at(43 + quantityWidth(), polish("Ilość"));
  second.at(42 + quantityWidth() + valueWidth(), polish("Wartość"));
  printLine(second.text());
  printLine(std::string(static_cast<std::size_t>(width), '='));
}

// The cards of the warehouse in hand summed, reading forward; the pointer
// is left on the warehouse's last card for the driver's next step.
void sumsLine() {
  table::Table* cards = areas().currentTable();
  // At the end of the table nothing is printed and no sum changes.
  if (cards == nullptr || cards->eof()) return;
  const catalogue::RecordMap<cards::StockCard> map(cards->layout());
  const std::string warehouse = map.read(*cards).warehouse;
  OpeningSums sums;
  std::uint32_t last = cards->recno();
  for (; !cards->eof(); cards->next()) {
    const cards::StockCard card = map.read(*cards);
    // The change of warehouse shows only once the next warehouse's first card has been read, one
    // record too far.
    if (card.warehouse != warehouse) break;
    sums += {card.year.openingQuantity, card.year.openingValue};
    last = cards->recno();
  }
  // For cards in warehouses 01, 01, 02 the loop stops on the third; going back to the second lets
  // the step forward reach 02 instead of passing over its first card. It also brings the pointer
  // back from the end of the table.
  cards->goTo(last);
  LineText line;
  line.at(0, warehouse);
  line.at(number("DL_MG", 3) + 1, catalogue::trimmed(documents::warehouseName(warehouse)));
  amounts(line, sums);
  printLine(line.text());
  state().overallSums += sums;
}

// The preview.
void write(int row, int col, const std::string& text, bool highlighted = false) {
  stocktaking::writeOnScreen(row, col, text, highlighted);
}

// The amounts of a screen row: price, quantity, value ending at 49, 63, 78.
std::string screenAmounts(const std::string& price, const OpeningSums& sums) {
  // The callers pad the text before it to 35 characters starting at column 1, so the price ends at
  // 35 + 14 = 49 and the others follow. Hidden amounts keep their width as blanks, so the quantity
  // does not shift.
  return rightAligned(hidden() ? "" : price, 14) + rightAligned(cards::quantityText(sums.quantity), 14) +
         rightAligned(hidden() ? "" : cards::valueText(sums.value), 15);
}

// The start of a screen row: the warehouse on the stock cards, then the
// index's column.
std::string screenLead(const std::string& warehouse) {
  return state().products ? "" : catalogue::padded(warehouse, 5);
}
std::string indexColumn(const std::string& text) {
  // At the limit of 20 a product row uses 20 + 1 + 4 for the index and unit and 10 for the
  // account, which is just the 35 columns left before the amounts.
  return catalogue::padded(text, static_cast<std::size_t>(std::clamp(indexWidth(), 6, 20)));
}

void listScreenHeader() {
  OpeningListingState& s = state();
  output::switchOffPreviewEntry(output::PreviewEntry::Group);
  if (s.products && s.byName) output::switchOffPreviewEntry(output::PreviewEntry::Search);
  stocktaking::setPreviewRows(7, 2, 8, 22);
  if (console::Console* console = console::currentConsole())
    console->screen().box({3, 0, 23, console::Screen::kCols - 1}, console::kSingleFrame, console->colors().standard);
  write(3, 1, s.products ? polish("B.O. - KARTOTEKA PRODUKTÓW") + (s.byName ? " WG NAZWY" : " WG INDEKSU")
                         : "B.O.-Kartoteka Magazynowa - Pozycje");
  // The total was summed before the preview began, by productListing or stockCardListing, and is
  // written over the bottom line of the frame.
  if (s.summary && !hidden())
    write(23, 30, polish("Ogółem wartość kartotek ") + cards::valueText(s.total), true);
  const std::string lead = s.products ? "" : "Mag.";
  if (alternateUnit()) {
    write(4, 1, "Mag " + catalogue::padded("Indeks", static_cast<std::size_t>(indexWidth())) + " Nazwa");
    write(5, 1, polish("         Ilość ") + (listUnit() == 2 ? "JM2   " : "JM3   ") + polish("        Reszta JM1   ") +
                    "          Cena        " + polish("Wartość"));
    return;
  }
  write(4, 1, catalogue::padded(screenLead(lead) + indexColumn("Indeks") + " J.m." + (s.products ? "  Konto" : ""), 36) + " Cena " +
                  polish("  Stan na początek roku"));
  write(5, 1, catalogue::padded(screenLead("") + "Nazwa", 36) + "kartotekowa" + polish("   Ilość      Wartość"));
}

void listScreenLine(int row) {
  const ListingLine line = currentLine();
  if (alternateUnit()) {
    // Padding wipes what an earlier card left on the row, and the cut to 77 keeps a long index and
    // name inside it.
    write(row, 1, catalogue::padded(line.warehouse + " " + line.index + " " + line.name, 77).substr(0, 77));
    write(row + 1, 1, rightAligned(cards::quantityText(line.sums.whole), 14) + " " +
                          catalogue::padded(line.alternateUnit, 6) + rightAligned(cards::quantityText(line.sums.rest), 14) +
                          " " + catalogue::padded(line.unit, 6) +
                          rightAligned(hidden() ? "" : cards::priceText(line.price()), 14) +
                          rightAligned(hidden() ? "" : cards::valueText(line.sums.value), 15));
    return;
  }
  const std::string account = state().products ? "  " + line.account.substr(0, std::min<std::size_t>(8, line.account.size())) : "";
  // The 35 here must agree with the column ends that screenAmounts counts on.
  write(row, 1, catalogue::padded(screenLead(line.warehouse) + indexColumn(line.index) + " " + catalogue::padded(line.unit, 4) + account, 35) +
                    screenAmounts(cards::priceText(line.price()), line.sums));
  write(row + 1, 1, catalogue::padded(screenLead("") + line.name.substr(0, std::min<std::size_t>(40, line.name.size())), 77));
}

void sumsScreenHeader() {
  output::switchOffPreviewEntry(output::PreviewEntry::Search);
  output::switchOffPreviewEntry(output::PreviewEntry::Group);
  stocktaking::setPreviewRows(6, 1, 15, 21);
  write(3, 1, polish("B.O.  Zestawienie sum dla magazynów   "));
  write(4, 1, catalogue::padded("Mag. Nazwa", 56) + polish("Stan na początku roku"));
  write(5, 1, std::string(50, ' ') + polish("Ilość") + "      " + polish("Wartość"));
}

void sumsScreenLine(int row) {
  table::Table* t = areas().currentTable();
  if (t == nullptr || !t->valid()) return;
  // The preview reads ready sums from the work table that fillWarehouseSums fills, whereas the
  // printout sums the stock cards itself in sumsLine.
  const WarehouseSumsRow sums = catalogue::RecordMap<WarehouseSumsRow>(t->layout()).read(*t);
  const OpeningSums amounts{sums.quantity, sums.value};
  // A warehouse code of "*" marks the closing row with the overall sums.
  const bool closing = catalogue::trimmed(sums.warehouse) == "*";
  const std::string figures = rightAligned(cards::quantityText(amounts.quantity), 14) +
                              rightAligned(hidden() ? "" : cards::valueText(amounts.value), 15);
  if (!closing) {
    write(row, 1, catalogue::padded(sums.warehouse + " " + sums.name.substr(0, std::min<std::size_t>(43, sums.name.size())), 48) + figures);
    return;
  }
  write(row, 1, std::string(76, '-'));
  // The closing row needs two screen rows, one for the rule and one for the sums. The second is
  // written only if it is not below DL: with 21, a rule on row 20 gets its sums and a rule on row
  // 21 does not.
  if (row + 1 <= output::ReportVariables::number("DL", 21)) write(row + 1, 1, catalogue::padded("RAZEM", 48) + figures);
}

}  // namespace

// endOpeningListing calls this after a finished printout, while the state still holds the width,
// the last warehouse and the sums.
void printClosingTotals() {
  OpeningListingState& s = state();
  // Closes the group still open from listLine. An empty warehouse means that no group was opened,
  // so no group total is due.
  if (!s.products && !sumsListing() && !s.warehouse.empty()) groupTotal();
  printLine(dashes(s.width));
  LineText line;
  line.at(0, "RAZEM ");
  amounts(line, s.overallSums);
  printLine(line.text());
}

// The layouts work on the state that STARTBO prepares, so it has to run first; the set-up
// functions then fix the width before any header or line is printed. WKONBO comes last, as it
// takes down the filters and the work table.
void registerOpeningListingFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("STARTBO", [](xbase::Args&) {
    // The result is not handed back here; a cancelled start shows in the cancel variable, which is
    // set to "R".
    startOpeningListing();
    return Value();
  }, Reach::Program);
  table.add("WKONBO", [](xbase::Args& a) {
    // An argument that is not logical counts as false, so the listing is ended without closing
    // totals.
    endOpeningListing(a[0].logicalOr(false));
    return Value();
  }, Reach::Program);
  table.add("DAJ_Z_RB", [](xbase::Args&) { return Value(buildWarehouseSums()); }, Reach::Program);
  table.add("WGLOBO", layoutHook<listSetUp>, Reach::Program);
  table.add("WNAGBO", layoutHook<listHeader>, Reach::Program);
  table.add("WLINBO", layoutHook<listLine>, Reach::Program);
  table.add("WGLO1BO", layoutHook<sumsSetUp>, Reach::Program);
  table.add("WNAG1BO", layoutHook<sumsHeader>, Reach::Program);
  table.add("WLIN1BO", layoutHook<sumsLine>, Reach::Program);
  table.add("ENAGBO", layoutHook<listScreenHeader>, Reach::Program);
  table.add("ELINBO", rowHook<listScreenLine>, Reach::Program);
  table.add("ENAG1BO", layoutHook<sumsScreenHeader>, Reach::Program);
  table.add("ELIN1BO", rowHook<sumsScreenLine>, Reach::Program);
}

}  // namespace gm::opening
