/*
 * Shows the document positions of one card as a list that can be filtered, recounted in another
 * unit and printed. showCardPositions reads the rows once; its inScope then derives from them, for
 * the filter and unit in force, the shown rows, the totals and, where allowed, the running
 * balances. The results sit in a PositionsView held by the xBase context, because the print hooks
 * get no row of their own and find it by number. So rows, balances, filter and unit have to be
 * renewed together before the list or a printout reads them. Heading, rows and totals line stay
 * aligned by taking their widths from leadOf.
 */
#include "warehouse/cards/key_views_positions.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/session/report_layout.h"
#include "platform/console/keys.h"
#include "platform/console/overlay.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/key_views_stocks.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// The paper width once the balance column is added: 78 for the list's line, a blank and 9 for the
// balance make 88, past the 80 used without it.
constexpr int kPrintWidth = 100;

// What the view keeps for its rows and its printout; the receiver option
// stays for the rest of the run.
struct PositionsView {
  explicit PositionsView(xbase::Context&) {}
  bool receiver = false;
  // The rows the filter kept, in list order; the row number of the work table indexes both this
  // and `balances`.
  std::vector<CardPosition> shown;
  PositionFilter filter;
  std::string index, warehouse, title, unit;
  // In the unit shown, like the quantities of `shown`, so that the two can be added.
  double openingStock = 0;
  // When present, one balance for each row of `shown`; none means that the printout has neither
  // the balance column nor the opening line.
  std::optional<std::vector<double>> balances;
};

PositionsView& view() { return xbase::context().extension<PositionsView>(); }

// The list's numbers: prices 10 wide, quantities 9.
std::string priceColumn(double price) { return xbase::formatNumberWithComma(price, 10, intValue("A_ROU2", 2)); }
std::string quantityColumn(double quantity) { return xbase::formatNumberWithComma(quantity, 9, intValue("A_ROU1", 3)); }
constexpr std::size_t kPriceWidth = 10, kQuantityWidth = 9, kListWidth = 78;

// The contractor's column: what the list's width leaves of it beside the
// other columns of lineOf (the warehouse only on a product card).
std::size_t partyWidth(bool productCard) {
  // The terms follow leadOf and lineOf: month 5, date and a blank, kind with sign and a blank 4,
  // number and a blank 11, a blank after the party, then the three number columns. With a date of
  // 8 characters they take 60, which leaves the party 18 on a stock card and 14 on a product card.
  // A column changed there has to be changed here too.
  const std::size_t others = (productCard ? 4 : 0) + 5 + xbase::blankDate().size() + 1 + 4 + 11 + 1 + kPriceWidth + 1 +
                             kQuantityWidth + 1 + kQuantityWidth;
  return kListWidth - others;
}

// Reads the position in hand and looks up its document among the headers. `headers` must already
// be in the order of documentKeyOf, which readPositions sets, and the seek moves it.
CardPosition positionOf(table::Table& p, table::Table& headers) {
  CardPosition row;
  row.warehouse = fieldText(p, "MAGAZYN");
  row.kind = fieldText(p, "RODZDOK");
  row.sign = fieldText(p, "PRZYROZ");
  row.number = fieldText(p, "NRDOK");
  row.counterUnit = fieldText(p, "WYR1");
  row.counterWarehouse = fieldText(p, "MAG1");
  row.postedMonth = fieldText(p, "DATAKS");
  row.date = fieldDate(p, "DATAD");
  row.updated = fieldDate(p, "DATA_AKT");
  row.price = fieldNumber(p, "CENA");
  // A posting month that cannot be read gives no day to take the currency from, so the price then
  // stays as recorded.
  if (const std::optional<xbase::Date> day = postingMonthDay(row.postedMonth)) row.price = inBaseCurrency(row.price, *day);
  row.quantity = fieldNumber(p, "ILOSC");
  // A position without a header is still listed, with contractor, receiver and order number left
  // empty.
  if (headers.seek(Value(documentKeyOf(p)), false, false)) {
    row.contractor = fieldText(headers, "OPIS");
    row.receiver = fieldText(headers, "ODBIORCA");
    row.order = fieldText(headers, "NRZLEC");
  }
  return row;
}

// The card's positions of the set within the user's warehouses: of the
// index, and for a stock card of its unit letter and warehouse.
std::vector<CardPosition> readPositions(char set, const std::string& index, const std::string& warehouse) {
  std::vector<CardPosition> rows;
  const DocumentSetTables numbers = documentSetTables(set);
  catalogue::TableUse headers(numbers.headers, ""), positions(numbers.positions, "");
  if (!headers || !positions) return rows;
  // Taken before the orders are set and the records moved, since both happen on these tables
  // below.
  const KeptPosition keptHeaders(*headers), keptPositions(*positions);
  headers->setOrder(1);
  positions->setOrder(3);
  // The key is a prefix of the index expression: the product index padded to its field, then for a
  // stock card "M" and the padded warehouse. The padding keeps index "AB" from also taking the
  // positions of "ABC". Without a warehouse the walk runs through the product's positions in all
  // warehouses, and inUsersWarehouses drops those not open to the user.
  std::string key = paddedTo(*positions, "SWW", index);
  if (!warehouse.empty()) key += "M" + paddedTo(*positions, "MAGAZYN", warehouse);
  for (positions->seek(Value(key), true, false);
       positions->valid() && std::string(positions->keyValue().strOr("")).starts_with(key); positions->next()) {
    CardPosition row = positionOf(*positions, *headers);
    if (inUsersWarehouses(row.warehouse)) rows.push_back(std::move(row));
  }
  return rows;
}

std::string shownDate(const CardPosition& row, const PositionFilter& filter) {
  return xbase::shownDate(filter.byUpdate ? row.updated : row.date);
}

// `kinds` is a list of two-letter kinds parted by blanks. The empty kind is refused first, because
// find would report an empty text at position 0; the blank rows used to measure widths have such a
// kind.
bool oneOf(const std::string& kind, std::string_view kinds) {
  return !kind.empty() && kinds.find(kind) != std::string_view::npos;
}

// The contractor, the receiver of an issue with the option, or the other
// side of a transfer.
std::string partyOf(const CardPosition& row, const PositionFilter& filter) {
  // The transfer is tested first, so it shows its other side even with the receiver option on.
  // Receipts keep the contractor, as the option touches only rows of sign "-".
  if (row.kind == "MM") return row.counterUnit + row.counterWarehouse;
  if (filter.receiver && row.sign == "-") return row.receiver;
  return row.contractor;
}

// The columns before the price: warehouse (product card), month, date,
// document and party.
std::string leadOf(const CardPosition& row, const PositionFilter& filter, bool productCard) {
  // Kinds outside this list get a blank in place of the sign, so the document column keeps its
  // width.
  const std::string sign = oneOf(row.kind, "MM PC IW IN") ? row.sign : " ";
  return (productCard ? padded(row.warehouse, 4) : std::string()) + padded(row.postedMonth, 5) +
         shownDate(row, filter) + " " + padded(kindSymbolOf(row.kind), 2) + sign + " " + padded(row.number, 10) + " " +
         padded(partyOf(row, filter), partyWidth(productCard)) + " ";
}

// The frame under the list for the position in hand: the order number of
// a RW, ZW, PW or PZ and the currency of the prices (the frame's line
// shows between them).
std::vector<FrameText> frameOf(const CardPosition& row) {
  // The 8 is the length of "Nr zlec:", the rest the room for the order number. With the default of
  // 10 the width is 18: the order fills columns 1 to 18 and the currency starts at 21, which
  // leaves 19 and 20 to the frame's line.
  const std::size_t width = 8 + static_cast<std::size_t>(intValue("DL_ZL", 10));
  std::vector<FrameText> texts{{width + 3, " " + baseCurrencyName() + " "}};
  if (oneOf(row.kind, "RW ZW PW PZ")) texts.push_back({1, padded("Nr zlec:" + row.order, width)});
  return texts;
}

std::string lineOf(const CardPosition& row, const PositionFilter& filter, bool productCard) {
  // Any sign but "+" puts the quantity in the issues column, the same split that totalsOf makes.
  // Hidden prices become blanks of equal width, so the quantities stay under their headings.
  const bool receipt = row.sign == "+";
  const std::string none(kQuantityWidth, ' ');
  return leadOf(row, filter, productCard) + (pricesHidden() ? std::string(kPriceWidth, ' ') : priceColumn(row.price)) +
         " " + (receipt ? quantityColumn(row.quantity) : none) + " " + (receipt ? none : quantityColumn(row.quantity));
}

// The heading over the columns of lineOf, in the list and (`printed`, its
// date title without the full stop) on paper.
std::string headingOf(const PositionFilter& filter, bool productCard, bool printed = false) {
  const std::string date = std::string(filter.byUpdate ? "DAT.AKT." : "DAT.DOK.").substr(0, printed ? 7 : 8);
  const std::string lead = std::string(productCard ? "MAG." : "") + "M-C  " + padded(date, xbase::blankDate().size()) +
                           " DOKUMENT       " +
                           (filter.receiver ? "ODBIORCA" : "KONTRAHENT");
  // An empty row is run through leadOf to get the width of the columns before the price, so the
  // heading follows any change made there.
  return padded(lead, leadOf(CardPosition{}, filter, productCard).size()) + session::padLeft("CENA", kPriceWidth) + " " +
         session::padLeft(polish("PRZYCHÓD"), kQuantityWidth) + " " + session::padLeft(polish("ROZCHÓD"), kQuantityWidth);
}

// The filter dialog in its double frame on rows 10 to 17; false after Esc.
// Tab on the month puts the warehouse month there.
bool askFilter(PositionFilter& filter) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  // The fields edit these copies. The filter is written only after the form is confirmed, so Esc
  // leaves it as it was. The copies must outlive the form fields bound to them.
  Value month(padded(filter.month, 4)), order(filter.byUpdate ? "A" : "D"), from(filter.from), to(filter.to),
      receiver(filter.receiver);
  const console::Overlay box(*console, {11, 15, 16, 63}, screen::roleAttr("C_K"), {true, ""});
  std::vector<std::unique_ptr<screen::FormField>> owned;
  // The reference returned is to the field itself, not to its slot in `owned`, so it stays good
  // when the vector grows.
  const auto add = [&owned](Value& value, const char* name, int row, int col, const char* prompt,
                            const char* picture = "") -> screen::FormField& {
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, col, console::bindTo(value), name, picture)));
    owned.back()->prompt = polish(prompt);
    return *owned.back();
  };
  add(month, "F2", 0, 20, "M_c magazynowy:", "9999").valueRoutine = [](screen::FormField& field, bool) {
    field.get->setValue(Value(textValue("MKCMC")));
    field.get->reset();
  };
  owned.push_back(screen::makeLabel(polish("Uporządkowanie wg daty Dokumentu"), 1, 0));
  add(order, "F1", 2, 0, "             Aktualizacji stanów: (D/A)", "!").get->setValid([](console::Get& get) {
    const std::string letter = trimmed(get.value().strOr(""));
    return letter == "D" || letter == "A";
  });
  add(from, "F3", 3, 0, "                          data od: ");
  add(to, "F4", 4, 0, "                          data do: ");
  owned.push_back(screen::makeCheckBox(console::bindTo(receiver), 5, 1));
  owned.back()->description = "Odbiorca zamiast Kontrahenta ";
  std::vector<screen::FormField*> fields;
  for (const auto& field : owned) fields.push_back(field.get());
  if (screen::readForm(*console, fields, {.check = true}).escaped) return false;
  // A month left blank trims to empty, which the filter takes as every month; a date field without
  // a date likewise becomes an open limit.
  filter.month = trimmed(month.strOr(""));
  filter.byUpdate = trimmed(order.strOr("D")) == "A";
  filter.from = from.isDate() ? from.date() : xbase::Date();
  filter.to = to.isDate() ? to.date() : xbase::Date();
  filter.receiver = receiver.logicalOr(false);
  return true;
}

// The second title: the date the rows are ordered by.
std::string orderTitle(const PositionFilter& filter) {
  return filter.byUpdate ? " wg daty aktualizacji" : " wg daty dokumentu   ";
}

// " Razem:" with the totals under their columns.
std::string totalsLine(const PositionTotals& totals, bool productCard) {
  // Skips the columns before the price, the price and its blank, so the receipts total starts
  // exactly where lineOf writes a receipt.
  const std::size_t lead = leadOf(CardPosition{}, PositionFilter{}, productCard).size() + kPriceWidth + 1;
  return padded(" Razem:", lead) + quantityColumn(totals.receipts) + " " + quantityColumn(totals.issues);
}

Value printedHeader(xbase::Args&) {
  PositionsView& v = view();
  const bool balance = v.balances.has_value();
  output::writeStandardHeader(balance ? kPrintWidth : 80,
                              {v.title + " " + catalogue::trimmed(v.index),
                               catalogue::trimmed(orderTitle(v.filter)) + " j.m.:" + v.unit,
                               v.warehouse.empty() ? std::string() : "Magazyn:" + v.warehouse});
  std::string heading = headingOf(v.filter, v.warehouse.empty(), true);
  if (balance) heading += polish("  BO+przychód-rozchód");
  output::writeLines({heading});
  if (balance) output::writeLines({" BO:" + quantityColumn(v.openingStock)});
  return Value();
}

Value printedRow(xbase::Args&) {
  PositionsView& v = view();
  const std::optional<std::size_t> at = listedRow();
  // Page room is asked for last, so a record that stands for no shown row does not reach
  // checkPage.
  if (!at || *at >= v.shown.size() || !output::checkPage(1)) return Value();
  std::string line = lineOf(v.shown[*at], v.filter, v.warehouse.empty());
  // The same index serves both vectors, because inScope renews them together and runningBalances
  // adds one balance per row.
  if (v.balances) line += " " + quantityColumn((*v.balances)[*at]);
  output::writeLines({line});
  return Value();
}

// The unit of the view: of the product card, or of the stock card's
// product.
ShownUnit unitOfCard(table::Table& card, bool stockCard) {
  if (!stockCard) return unitOfProduct(card);
  table::Table* products = tableOfAlias("KC");
  if (products == nullptr) return {};
  const KeptPosition kept(*products);
  products->setOrder(1);
  if (!products->seek(Value(paddedTo(*products, "SWW", fieldText(card, "SWW"))), false, false)) return {};
  return unitOfProduct(*products);
}

}  // namespace

// Takes the rows by value and works on that copy, so the caller's full set can be filtered again
// with other limits.
std::vector<CardPosition> positionsInScope(std::vector<CardPosition> rows, const PositionFilter& filter) {
  const auto dateOf = [&filter](const CardPosition& row) { return filter.byUpdate ? row.updated : row.date; };
  std::erase_if(rows, [&](const CardPosition& row) {
    const xbase::Date date = dateOf(row);
    return (!filter.month.empty() && row.postedMonth != filter.month) || (!filter.from.empty() && date < filter.from) ||
           (!filter.to.empty() && filter.to < date);
  });
  // Within a day "+" sorts before "-", so the receipts enter the running balance ahead of the
  // issues. Numbers compare as text, and rows with equal keys, such as two positions of one
  // document, keep the order in which they were read.
  std::stable_sort(rows.begin(), rows.end(), [&](const CardPosition& a, const CardPosition& b) {
    const auto key = [&](const CardPosition& r) {
      return std::tuple(filter.month.empty() ? std::string() : r.postedMonth, dateOf(r).julian(), r.sign, r.kind,
                        r.number);
    };
    return key(a) < key(b);
  });
  return rows;
}

PositionTotals totalsOf(const std::vector<CardPosition>& rows) {
  PositionTotals totals;
  for (const CardPosition& row : rows) (row.sign == "+" ? totals.receipts : totals.issues) += row.quantity;
  return totals;
}

std::optional<std::vector<double>> runningBalances(const std::vector<CardPosition>& rows, const PositionFilter& filter,
                                                   std::string_view warehouseMonth, double openingStock) {
  if (filter.month.empty() || filter.month != warehouseMonth || !filter.from.empty() || !filter.to.empty())
    return std::nullopt;
  std::vector<double> balances;
  // Opening stock 10, a receipt of 5 and an issue of 3 give 15 and 12. The rows must already be in
  // list order and in the unit of the opening stock. With no rows the result is an empty vector,
  // not none, so the printout still shows the opening stock.
  double balance = openingStock;
  for (const CardPosition& row : rows) {
    balance += row.sign == "+" ? row.quantity : -row.quantity;
    balances.push_back(balance);
  }
  return balances;
}

void showCardPositions(char set) {
  console::Console* console = console::currentConsole();
  const bool stockCard = textValue("AKC") == "KM";
  table::Table* card = tableOfAlias(stockCard ? "KM" : "KC");
  if (console == nullptr || card == nullptr || card->eof()) return;
  if (!programFunctionTrue("DAJUPRMG")) {
    catalogue::ask(polish("Brak uprawnień do magazynów"), {});
    return;
  }
  PositionsView& v = view();
  v.index = fieldText(*card, "SWW");
  v.warehouse = stockCard ? fieldText(*card, "MAGAZYN") : std::string();
  const double openingStock = fieldNumber(*card, "STANM_IL");
  const ShownUnit unit = unitOfCard(*card, stockCard);
  ViewUnit shownUnit{v.index, unit.name, unit.factor};
  v.title = polish(std::string("Dokumenty ") + (set == 'D' ? "robocze" : "obrotowe") + " dla indeksu");
  // Kept unfiltered and in the base unit for as long as the view runs; no later step changes it.
  const std::vector<CardPosition> all = readPositions(set, v.index, v.warehouse);
  std::optional<WorkTable> work;
  if (!openViewWorkTable(work)) return;
  v.filter = PositionFilter{};
  v.filter.receiver = v.receiver;
  bool filtering = false;
  const bool productCard = !stockCard;
  // The rows of the filter in the unit shown, with their totals and
  // balances.
  const auto inScope = [&] {
    // Starts again from `all` each time, so that a second unit is not divided on top of the first.
    // With a factor of 12 a quantity of 24 shows as 2, and the opening stock is divided alike
    // before the balances are run.
    v.shown = positionsInScope(all, v.filter);
    for (CardPosition& row : v.shown) row.quantity /= shownUnit.factor;
    v.openingStock = openingStock / shownUnit.factor;
    v.unit = shownUnit.name;
    v.balances = runningBalances(v.shown, v.filter, textValue("MKCMC"), v.openingStock);
    return std::vector<std::string>{totalsLine(totalsOf(v.shown), productCard), unitFooter(shownUnit)};
  };
  while (true) {
    inScope();
    if (v.shown.empty() && filtering) {
      catalogue::ask(polish("Brak dokumentów blokowanych w m-cu:") + v.filter.month + ";od:" + xbase::shownDate(v.filter.from) +
                         " do:" + xbase::shownDate(v.filter.to),
                     {});
      // Clears the month, the dates and the order but keeps the receiver option, so the list comes
      // back with all its rows after a filter that matched none.
      v.filter = PositionFilter{.receiver = v.filter.receiver};
    }
    ViewList list;
    list.title = v.title + orderTitle(v.filter);
    list.heading = headingOf(v.filter, productCard);
    list.helpLine = viewHelpLine(", Esc-koniec, Enter-filtr, F9 Wydruk");
    // Run again here because the filter may just have been cleared; the rows from the top of the
    // loop would then still be the empty set.
    list.footer = inScope();
    list.reportName = v.title;
    list.reportSuffix = "KL4W";
    // Reads the view at the time of the call rather than a captured copy, so the rows show the new
    // unit after Tab.
    list.line = [productCard](std::size_t row) {
      return row < view().shown.size() ? lineOf(view().shown[row], view().filter, productCard) : std::string();
    };
    list.frame = [](std::size_t row) {
      return row < view().shown.size() ? frameOf(view().shown[row]) : std::vector<FrameText>{};
    };
    // Tab changes the unit but not the filter, so the number of rows handed to browseViewList
    // stays right; a change of filter goes round the loop and opens the list anew.
    if (unitsInUse()) list.onTab = [&] {
      chooseViewUnit(shownUnit);
      return inScope();
    };
    if (!browseViewList(*work, v.shown.size(), list)) break;
    // The dialog stands first in the condition: after one confirmed filter `filtering` is true,
    // and the other way round the dialog would be skipped from then on.
    filtering = askFilter(v.filter) || filtering;
    v.receiver = v.filter.receiver;
  }
}

// Both names end in the report suffix "KL4W" that showCardPositions gives the list; the suffix and
// the names have to change together.
void registerPositionViewFunctions(xbase::FunctionTable& table) {
  table.add("WNAGKL4W", printedHeader, xbase::Reach::Program);
  table.add("WLINKL4W", printedRow, xbase::Reach::Program);
}

}  // namespace gm::cards
