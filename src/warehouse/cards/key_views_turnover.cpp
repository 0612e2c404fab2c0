/*
 * Collects turnover rows from document headers and positions, shows them in a browsable list and
 * prints the same rows through report hooks. Each view function finds its card or customer, asks
 * mayView, fills the rows and titles of the TurnoverView held by the context, then calls list().
 * The hooks ignore their arguments and read that same TurnoverView, so it must be filled before a
 * printout starts. forCustomerDocuments and forPositionsOf walk the tables for the two customer
 * views; the contractor view walks the positions by product itself. Titles and headings stay UTF-8
 * until list() or printHeader converts them.
 */
#include "warehouse/cards/key_views_turnover.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/rounding.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/key_views.h"
#include "warehouse/cards/key_views_list.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr std::size_t kCodeWidth = 15;
constexpr std::string_view kTurnoverKinds = "PZ WZ WD";

// The price is already in the base currency when a row is stored; the quantity stays in the stored
// unit, and contractorLine applies another unit only while formatting.
struct ContractorRow {
  std::string contractor, warehouse, kind, number;
  xbase::Date date;
  double price = 0, quantity = 0;
};

struct DocumentRow {
  std::string warehouse, kind, number;
  xbase::Date date;
  // In the base currency, converted once for the whole document.
  double value = 0;
};

struct GoodsRow {
  xbase::Date date;
  std::string index, name;
  double receipts = 0, issues = 0;
};

// The rows and titles the lists and their printouts read.
struct TurnoverView {
  explicit TurnoverView(xbase::Context&) {}
  std::vector<ContractorRow> contractors;
  std::vector<DocumentRow> documents;
  std::vector<GoodsRow> goods;
  // An empty warehouse marks a product card: the print hooks choose the columns of "KL3KAW" by it.
  std::string title, subtitle, index, warehouse, customer;
};

// One instance per context, shared by the views and the print hooks, so a new view overwrites the
// titles and its own rows of the one before.
TurnoverView& view() { return xbase::context().extension<TurnoverView>(); }

bool turnoverKind(const std::string& kind) {
  // The size test comes first because a plain search would also accept an empty kind or a single
  // letter such as "Z".
  return kind.size() == 2 && kTurnoverKinds.find(kind) != std::string_view::npos;
}

std::string money(double amount) { return xbase::formatNumberWithComma(amount, 11, intValue("A_ROU", 2)); }
std::string quantityColumn(double quantity) { return xbase::formatNumberWithComma(quantity, 10, intValue("A_ROU1", 3)); }

// Tells the user of the refusal itself, so a caller that gets false has only to return.
bool mayView() {
  if (programFunctionTrue("DAJUPRMG")) return true;
  catalogue::ask(polish("Brak uprawnień do magazynów"), {});
  return false;
}

std::string setTitle(char set) {
  // Any letter other than 'A' and 'D' gets the title of approved documents.
  return set == 'A' ? " z archiwum" : set == 'D' ? " z dokumentów roboczych" : " z obrotów";
}

// Shows the rows under the view's titles with the heading given (UTF-8);
// F9 prints them under the list's report suffix; Tab, when given, changes
// the unit. `refusal`: what is said when the work table is held elsewhere.
void list(std::size_t rows, ViewList shown, std::string_view refusal = kWorkTableNotErased) {
  // The work table lives in this frame and stays open through every round of the browse loop
  // below.
  std::optional<WorkTable> work;
  if (!openViewWorkTable(work, refusal)) return;
  // The title comes from view(), whatever the caller put into `shown`, so title and subtitle must
  // be set before this call. The report takes the same converted text.
  shown.title = polish(view().title + view().subtitle);
  shown.heading = polish(shown.heading);
  shown.reportName = shown.title;
  while (browseViewList(*work, rows, shown)) {
  }
}

// The customer's documents of the turnover kinds in the user's
// warehouses, each with `visit` over the header (positions at hand).
void forCustomerDocuments(char set, const std::function<void(table::Table& headers, table::Table& positions)>& visit) {
  const DocumentSetTables numbers = documentSetTables(set);
  catalogue::TableUse headers(numbers.headers, ""), positions(numbers.positions, "");
  if (!headers || !positions) return;
  // Built before the orders and record pointers change, and destroyed before the table uses above,
  // since locals go in reverse order.
  const KeptPosition keptHeaders(*headers), keptPositions(*positions);
  // Order 2 must keep one customer's headers together under the padded code: the loop stops at the
  // first header that names someone else.
  headers->setOrder(2);
  positions->setOrder(1);
  const std::string code = padded(view().customer, kCodeWidth);
  for (headers->seek(Value(code), true, false); headers->valid() && namesCustomer(fieldText(*headers, "OPIS"), code);
       headers->next()) {
    // Skipped documents do not end the walk, because other kinds and other warehouses lie between
    // the wanted ones.
    if (!turnoverKind(fieldText(*headers, "RODZDOK")) || !inUsersWarehouses(fieldText(*headers, "MAGAZYN"))) continue;
    // The callback may move the positions freely but must leave the headers on this record and
    // order, as the loop goes on from there with next().
    visit(*headers, *positions);
  }
}

// The positions of the header in hand, each with `visit`.
void forPositionsOf(table::Table& headers, table::Table& positions, const std::function<void(table::Table&)>& visit) {
  // Taken once, before the positions move. The positions must stand in order 1, which
  // forCustomerDocuments sets, so that a document's positions follow each other under this prefix.
  const std::string key = documentKeyOf(headers);
  for (positions.seek(Value(key), true, false);
       positions.valid() && std::string(positions.keyValue().strOr("")).starts_with(key); positions.next())
    visit(positions);
}

// The code of the customer the register stands on.
std::optional<std::string> currentCustomer() {
  table::Table* customers = tableOfAlias("KL");
  // Without a table under the alias KL the current work area serves as the register; no table, or
  // one at its end, gives no customer and the views return silently.
  if (customers == nullptr) customers = workAreas().currentTable();
  if (customers == nullptr || customers->eof()) return std::nullopt;
  return trimmed(fieldText(*customers, "KLIENT"));
}

std::string productName(table::Table& products, const std::string& index) {
  // Moves the products table and needs its order by index set beforehand. An index that is not
  // found gives an empty name, so the goods row still appears.
  return products.seek(Value(paddedTo(products, "SWW", index)), false, false) ? fieldText(products, "NAZWA") : "";
}

// A contractor's row with its quantity and price in the unit of `factor`
// base units (the value stays the stored quantity × price).
std::string contractorLine(const ContractorRow& r, bool productCard, double factor = 1) {
  // Quantity is divided and price multiplied by the factor, so their product does not change: 24
  // pieces at 2.50 with factor 12 show as 2 at 30.00, and the value column stays 60.00. The value
  // is computed from the stored figures to keep unit conversion out of its rounding.
  return padded(r.contractor, kCodeWidth) + " " + xbase::shownDate(r.date) + " " + (productCard ? padded(r.warehouse, 4) : "") +
         padded(kindSymbolOf(r.kind), 3) + padded(r.number, 10) + quantityColumn(r.quantity / factor) + " " +
         unlessHidden(money(r.price * factor)) + " " +
         unlessHidden(money(xbase::xround(r.quantity * r.price, intValue("A_ROU", 2))));
}

// A title over a column of numbers `width` wide, right-aligned (UTF-8).
std::string over(const std::string& title, std::size_t width) {
  // Measured after polish() because the UTF-8 form has more bytes for Polish letters than the text
  // shown. The min keeps the unsigned subtraction from wrapping when a title is wider than its
  // column.
  return std::string(width - std::min(width, polish(title).size()), ' ') + title;
}

// The titles over the columns of contractorLine (UTF-8), in the list or on
// paper.
std::string contractorHeading(bool productCard, bool printed) {
  // The widths must follow contractorLine: 13 for the document is its 3 for the kind plus 10 for
  // the number, and the warehouse column is present on a product card only.
  return padded(printed ? "KONTRAHENT" : " KONTRAHENT", kCodeWidth) + " " + padded("DATA", xbase::blankDate().size()) +
         " " + (productCard ? padded(printed ? "MAG." : "MAG", 4) : "") + padded("DOKUMENT", 13) +
         over(printed ? " ILOŚĆ" : "ILOŚĆ", 10) + " " + over("CENA", 11) + " " + over("WARTOŚĆ", 11);
}

// Taken from a blank date, so the columns follow the width in which dates are shown.
std::size_t dateWidth() { return xbase::blankDate().size(); }

// A document of a customer: in the list each column under its title of
// documentHeading, on paper the kind and number as one column.
std::string documentLine(const DocumentRow& r, bool printed) {
  // On paper the columns before the date take 5 + 1 + 16 + 1 = 23 characters, in the list 6 + 2 +
  // 5 + 11 = 24; documentHeading counts on both sums.
  const std::string document = printed ? padded(r.warehouse, 5) + " " + padded(kindSymbolOf(r.kind) + " " + r.number, 16) + " "
                                       : padded(r.warehouse, 6) + "  " + padded(kindSymbolOf(r.kind), 5) + padded(r.number, 11);
  return document + xbase::shownDate(r.date) + " " + unlessHidden(money(r.value));
}

std::string documentHeading(bool printed) {
  if (printed) return "Mag.  " + padded("Dokument", 17) + padded("Data", dateWidth() + 1) + over("Wartość", 11);
  // 24 is the width of the list columns before the date, and the 1 is the blank after it; the
  // value title then stands over the 11 characters of money().
  return padded("  MAG.  DOK. NR DOKUM.  DATA DOK.", 24 + dateWidth() + 1) + over("WARTOŚĆ", 11);
}

// The date of the goods' list: as wide as its title "  Data dok." leaves.
std::size_t goodsDateWidth() { return std::max<std::size_t>(dateWidth(), 10); }

std::string goodsLine(const GoodsRow& r) {
  // No separator stands between the name and the receipts: the right-aligned number column of 10
  // begins directly after the 30 characters of the name.
  return padded(xbase::shownDate(r.date), goodsDateWidth()) + " " + padded(r.index, 12) + " " + padded(r.name, 30) + quantityColumn(r.receipts) + " " +
         quantityColumn(r.issues);
}

// The titles over the columns of goodsLine, in the list or on paper.
std::string goodsHeading(bool printed) {
  // The list title has 11 characters, which is the minimum date width of 10 plus the blank after
  // the date. Likewise 13 is the index width of 12 plus its blank.
  return padded(printed ? "Data" : "  Data dok.", goodsDateWidth() + 1) + padded("Indeks", 13) + padded("Nazwa", 30) +
         over("Przychody", 10) + " " + over(printed ? "Rozchody" : " Rozchody", 10);
}

void printHeader(const std::string& second, const std::string& columns) {
  const TurnoverView& v = view();
  // `second` goes out unconverted, since it carries text read from the tables, while the titles
  // and columns are UTF-8 literals that need polish().
  output::writeStandardHeader(80, {polish(v.title + v.subtitle), second, ""});
  output::writeLines({polish(columns), std::string(80, '-')});
}

template <class Row>
void printRow(const std::vector<Row>& rows, const std::function<std::string(const Row&)>& line) {
  // The row printed is the one the list reports as current, not a counter kept here. Without a
  // row, or with one past the end, the test stops before checkPage, so no page is started for
  // nothing.
  const std::optional<std::size_t> at = listedRow();
  if (at && *at < rows.size() && output::checkPage(1)) output::writeLines({line(rows[*at])});
}

}  // namespace

bool namesCustomer(std::string_view description, std::string_view customer) {
  // Padding both sides lets an OPIS holding only a short code match too, although it has fewer
  // than 15 characters.
  return padded(description, kCodeWidth) == padded(customer, kCodeWidth);
}

double documentValue(const std::vector<PricedQuantity>& positions, int decimals) {
  double value = 0;
  // Rounding each position matters: three positions worth 0.333 each give 0.33 + 0.33 + 0.33 =
  // 0.99, whereas rounding only the sum would give 1.00. The final rounding removes binary residue
  // left by the additions.
  for (const PricedQuantity& p : positions) value += xbase::xround(p.quantity * p.price, decimals);
  return xbase::xround(value, decimals);
}

void showContractorTurnover(char set) {
  // AKC decides which card the view belongs to, and with it the seek key, the title data and
  // whether a warehouse column is shown.
  const bool stockCard = textValue("AKC") == "KM";
  table::Table* card = tableOfAlias(stockCard ? "KM" : "KC");
  // The card is tested before the rights, so nobody is refused access when there is no card to
  // view.
  if (card == nullptr || card->eof() || !mayView()) return;
  TurnoverView& v = view();
  v.index = fieldText(*card, "SWW");
  v.warehouse = stockCard ? fieldText(*card, "MAGAZYN") : std::string();
  v.title = "Obroty zewnętrzne wg kontrahentów";
  v.subtitle = set == 'A' ? " z archiwum" : "";
  v.contractors.clear();
  const DocumentSetTables numbers = documentSetTables(set);
  catalogue::TableUse headers(numbers.headers, ""), positions(numbers.positions, "");
  if (!headers || !positions) return;
  {
    const KeptPosition keptHeaders(*headers), keptPositions(*positions);
    headers->setOrder(1);
    // Order 3 keys the positions by product index, then "M" and the warehouse; order 1 of the
    // headers answers the lookup by document key below.
    positions->setOrder(3);
    std::string key = paddedTo(*positions, "SWW", v.index);
    // The longer prefix narrows the walk to one warehouse; without it the positions of the index
    // in all warehouses are read and then filtered.
    if (stockCard) key += "M" + paddedTo(*positions, "MAGAZYN", v.warehouse);
    for (positions->seek(Value(key), true, false);
         positions->valid() && std::string(positions->keyValue().strOr("")).starts_with(key); positions->next()) {
      ContractorRow r{"", fieldText(*positions, "MAGAZYN"), fieldText(*positions, "RODZDOK"), fieldText(*positions, "NRDOK"),
                      fieldDate(*positions, "DATAD"), fieldNumber(*positions, "CENA"), fieldNumber(*positions, "ILOSC")};
      if (!turnoverKind(r.kind) || !inUsersWarehouses(r.warehouse)) continue;
      // Converted by the position's own date before the row is stored, so the list and the
      // printout multiply the same base currency price.
      r.price = inBaseCurrency(r.price, r.date);
      // A position whose header is not found keeps an empty contractor and sorts to the top of the
      // list instead of being dropped.
      if (headers->seek(Value(documentKeyOf(*positions)), false, false))
        r.contractor = fieldText(*headers, "OPIS").substr(0, kCodeWidth);
      v.contractors.push_back(std::move(r));
    }
  }
  // Stable, so the rows of one contractor keep the order in which the positions were read.
  std::stable_sort(v.contractors.begin(), v.contractors.end(),
                   [](const ContractorRow& a, const ContractorRow& b) { return a.contractor < b.contractor; });
  const bool productCard = !stockCard;
  // The callbacks below hold this by reference: Tab changes it and the next drawn line uses the
  // new factor. They must not outlive this function.
  ViewUnit unit{v.index, "", 1};
  std::function<std::vector<std::string>()> onTab;
  // Without units in use onTab stays empty, so Tab has no action.
  if (unitsInUse()) onTab = [&unit] {
    chooseViewUnit(unit);
    return std::vector<std::string>{unitFooter(unit)};
  };
  const std::string frame = " " + padded(baseCurrencyName(), 20) + " ";
  list(v.contractors.size(),
       {.heading = contractorHeading(productCard, false),
        .reportSuffix = "KL3KAW",
        .line = [productCard, &unit](std::size_t row) {
          return contractorLine(view().contractors[row], productCard, unit.factor);
        },
        .frame = [frame](std::size_t) { return std::vector<FrameText>{{1, frame}}; },
        .helpLine = viewHelpLine(", Esc-koniec przeglądania, F9 Wydruk"),
        .onTab = std::move(onTab)},
       kWorkTableNotMade);
}

void showCustomerValues(char set) {
  // Both customer views need the register standing on a record; the code is copied out before
  // other tables are opened.
  const std::optional<std::string> customer = currentCustomer();
  if (!customer || !mayView()) return;
  TurnoverView& v = view();
  v.customer = *customer;
  v.title = std::string("Obroty wartościowe ") + (textValue("A_ZB") == "KH" ? "kontrahenta" : "klienta ");
  v.subtitle = setTitle(set);
  v.documents.clear();
  const int decimals = intValue("A_ROU", 2);
  forCustomerDocuments(set, [&](table::Table& headers, table::Table& positions) {
    DocumentRow r{fieldText(headers, "MAGAZYN"), fieldText(headers, "RODZDOK"), fieldText(headers, "NRDOK"),
                  fieldDate(headers, "DATAD"), 0};
    std::vector<PricedQuantity> priced;
    forPositionsOf(headers, positions, [&](table::Table& p) {
      priced.push_back({fieldNumber(p, "ILOSC"), fieldNumber(p, "CENA")});
    });
    // The document is summed and rounded as stored and converted afterwards, unlike the contractor
    // view, which converts each price first; the two can therefore differ by small roundings.
    r.value = inBaseCurrency(documentValue(priced, decimals), r.date);
    v.documents.push_back(std::move(r));
  });
  list(v.documents.size(), {.heading = documentHeading(false),
                            .reportSuffix = "KL3W",
                            .line = [](std::size_t row) { return documentLine(view().documents[row], false); }});
}

void showCustomerGoods(char set) {
  const std::optional<std::string> customer = currentCustomer();
  if (!customer || !mayView()) return;
  catalogue::TableUse products(kProductsTable, "");
  if (!products) return;
  const KeptPosition keptProducts(*products);
  // productName seeks in this order while the documents are being walked.
  products->setOrder(1);
  TurnoverView& v = view();
  v.customer = *customer;
  v.title = "Towary ";
  v.subtitle = setTitle(set);
  // The key puts the rows in date order and, within a day, in index order, so no separate sort is
  // needed.
  std::map<std::tuple<std::int32_t, std::string>, GoodsRow> merged;
  forCustomerDocuments(set, [&](table::Table& headers, table::Table& positions) {
    // The direction is taken from the header once and applies to each of its positions.
    const bool receipt = fieldText(headers, "RODZDOK") == "PZ";
    forPositionsOf(headers, positions, [&](table::Table& p) {
      const xbase::Date date = fieldDate(p, "DATAD");
      const std::string index = fieldText(p, "SWW");
      // The first position of a date and index creates the row and looks up the name; later ones
      // only add. A PZ of 10 and two WZ of 3 and 4 on one day give receipts 10 and issues 7.
      auto [row, added] = merged.try_emplace({date.julian(), index});
      if (added) row->second = GoodsRow{date, index, productName(*products, index), 0, 0};
      (receipt ? row->second.receipts : row->second.issues) += fieldNumber(p, "ILOSC");
    });
  });
  v.goods.clear();
  for (auto& [key, row] : merged) v.goods.push_back(std::move(row));
  list(v.goods.size(), {.heading = goodsHeading(false),
                        .reportSuffix = "KL6W",
                        .line = [](std::size_t row) { return goodsLine(view().goods[row]); }});
}

void registerTurnoverViewFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Hook names are WNAG for the header or WLIN for a line, followed by the reportSuffix given to
  // list(); a change to one needs the same change to the other.
  table.add("WNAGKL3KAW", [](Args&) {
    const TurnoverView& v = view();
    printHeader("dla indeksu:" + trimmed(v.index) + (v.warehouse.empty() ? "" : " magazyn:" + v.warehouse),
                contractorHeading(v.warehouse.empty(), true));
    return Value();
  }, Reach::Program);
  table.add("WLINKL3KAW", [](Args&) {
    const bool productCard = view().warehouse.empty();
    // The factor is left at 1, so the paper shows the stored unit even when Tab chose another one
    // on the screen.
    printRow<ContractorRow>(view().contractors, [productCard](const ContractorRow& r) { return contractorLine(r, productCard); });
    return Value();
  }, Reach::Program);
  table.add("WNAGKL3W", [](Args&) {
    printHeader("klienta: " + view().customer, documentHeading(true));
    return Value();
  }, Reach::Program);
  table.add("WLINKL3W", [](Args&) {
    printRow<DocumentRow>(view().documents, [](const DocumentRow& r) { return documentLine(r, true); });
    return Value();
  }, Reach::Program);
  table.add("WNAGKL6W", [](Args&) {
    printHeader("klienta: " + view().customer, goodsHeading(true));
    return Value();
  }, Reach::Program);
  table.add("WLINKL6W", [](Args&) {
    printRow<GoodsRow>(view().goods, goodsLine);
    return Value();
  }, Reach::Program);
}

}  // namespace gm::cards
