// The column tables of the document reports laid out by the tabular
// engine: 12 (sums of documents), 51 and 61 (documents by contractor),
// 52, 53, 62, 63 (contractor and index), 72, 74, 76, 77 (sales details),
// 80 (deliveries still in stock), B1, B2 (deliveries issued by WZ), 91,
// 92, 93 (work orders), A1, A2 (operation kinds), C (idle customers), D
// (best-before dates), 42 and 43 (months).
#include <algorithm>
#include <map>

#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/reports/print_width.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_computation.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/tabular_layout.h"

namespace gm::reports {

namespace {

using C = TabularColumn;

// The widths of the session (DL_*).
struct Widths : ReportWidths {
  // The widths are read from the session each time a Widths is constructed. Each layout function
  // that needs them makes its own, so a layout carries the widths in force when it was built and
  // does not follow later changes.
  Widths() : ReportWidths(ReportWidths::fromSession()) {}
};

// Session texts used in titles and headings pass through here, since they are held in code page
// 852 while the layouts are built in UTF-8. A session text joined to a title without this
// conversion would garble its Polish letters.
std::string utf8(const std::string& pl852) { return codepage::utf8FromPl852(pl852); }
// The suffix brings its own leading space, so callers append it directly to a title, and with no
// discount chosen the title stays as it was, without a trailing space.
std::string discountSuffix() { return ReportChoices::current().withDiscount ? " z rabatem" : ""; }
// Only the wording of the preview titles of 51, 52, 53, 61, 62 and 63 hangs on this: "Obroty" when
// RODZ_DOK is "O", otherwise "Dokumenty".
bool approvedSet() { return sessionText("RODZ_DOK") == "O"; }

// A group of at least so many rows prints a total: none ever does.
constexpr int kNoTotal = 1 << 30;

// Both labels are padded to 14 characters, so a total line starts its figures at the same place
// for a shop as for a warehouse. Keep the lengths equal when changing the wording.
std::string unitTotalLabel() { return sessionText("F_WYR", "M") == "S" ? "Razem   Sklep " : "Razem Magazyn "; }

// The warehouse (or shop) group: its heading, when it has a word, as the
// group starts (and again on each page it runs on to) with a line of 45
// "-" under it, and its total.
TabularGroup warehouseGroup(std::string word) {
  // The group breaks on MAGAZYN. The total label is read from the session here, while the heading
  // word comes from the caller: 12 passes a fixed word, 13, 81, 24 and 82 the session's word, and
  // 33 an empty one because it shows the warehouse in a column instead.
  TabularGroup group{"MAGAZYN", 0, unitTotalLabel(), std::move(word)};
  group.headingRule = 45;
  group.warehouseHeading = true;
  return group;
}

// The receipt and issue amounts under two-line titles.
std::vector<C> amountColumns(const char* receiptQuantity, const char* receiptValue, const char* issueQuantity,
                             const char* issueValue, const char* receiptTitle = "Przychód",
                             const char* issueTitle = "Rozchód") {
  // A line break in a title separates its title lines. The quantity column carries the group word
  // on the first line, and the value column starts with a break, so its first line stays blank and
  // the word stands over the pair: "Przychód" above, "Ilość" and "Wartość" below.
  return {{std::string(receiptTitle) + "\nIlość", receiptQuantity, Cell::Quantity, 0, true},
          {"\nWartość", receiptValue, Cell::Value, 0, true},
          {std::string(issueTitle) + "\nIlość", issueQuantity, Cell::Quantity, 0, true},
          {"\nWartość", issueValue, Cell::Value, 0, true}};
}

// The first list is taken by value because it is extended and returned, so a caller's own vector
// is left unchanged. The order of the arguments is the order of the columns, and nested calls
// build a line from left to right.
std::vector<C> joined(std::vector<C> first, const std::vector<C>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// 12 prints one row per document with receipts and issues side by side, and totals them by
// document kind inside each warehouse.
TabularLayout documentSums() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Obroty Magazynowe", "Sumy dokumentów", ""};
  // The outer braces make a list of lines and the inner ones a list of columns, so this report has
  // a single printed line per row. Reports with two lines per row put a second column list next to
  // the first.
  l.printed = {joined({{"Dok", "RODZDOK", Cell::Kind},
                       {"Nr dok.", "NRDOK", Cell::Text, 10},
                       {"Data", "DATAD", Cell::Date},
                       {"Kontrahent", "KONTRAHENT", Cell::Text, w.contractor},
                       {"Uwagi(WZ:Odbiorca+uwagi)", "UWAGI", Cell::Text, 30},
                       {"NrZlec", "NRZLEC", Cell::Text, 14}},
                      amountColumns("ILOSCP", "WARTP", "ILOSCR", "WARTR"))};
  // Groups are listed from the outermost inwards: kinds are totalled within a warehouse, and the
  // warehouse total follows the totals of its kinds.
  l.groups = {warehouseGroup("Magazyn"), {"RODZDOK", 0, "Razem dokumenty ", ""}};
  // This changes the group already placed in the list, so it has to come after the assignment of
  // the groups. On an empty list front() would be undefined.
  l.groups.front().newPage = ReportChoices::current().newPagePerWarehouse;  // "nowa str.dla mag."

  l.screenTitle = "Przeglądanie obrotów - Sumy dokumentów";
  // The preview is a separate, narrower table: it leaves out the quantities, the remarks and the
  // order number, and cuts the contractor to 15 characters whatever width the session gives.
  l.screen = {{"Mag.", "MAGAZYN", Cell::Text, w.warehouse},
              {"Dok", "RODZDOK", Cell::Kind},
              {"Nr dok.", "NRDOK", Cell::Text, 10},
              {"    Data", "DATAD", Cell::Date},
              {"Kontrahent", "KONTRAHENT", Cell::Text, 15},
              {"Przychód", "WARTP", Cell::Value, 0, true},
              {"Rozchód", "WARTR", Cell::Value, 0, true}};
  l.screenTotalLabel = "Ogółem:";
  l.closingLabel = "OGÓŁEM";
  return l;
}

// 51 passes true and 61 false. The flag changes the titles and adds the recipient column, while
// the grouping by contractor is the same for both.
TabularLayout documentsByContractor(bool external) {
  const Widths w;
  TabularLayout l;
  l.titles = {external ? "Zestawienie obrotów zewnętrznych" : "Zestawienie obrotów wewnętrznych",
              "wg kontrahentów i dokumentów", ""};
  std::vector<C> columns{{"Kontrahent", "KONTRAHENT", Cell::Text, 15, false, true},
                         {"Mag", "MAGAZYN", Cell::Text, w.warehouse},
                         {"Dokument", "NRDOK", Cell::KindNumber},
                         {"Data", "DATAD", Cell::Date},
                         {"Przychód", "WARTP", Cell::Value, 0, true},
                         {"Rozchód", "WARTR", Cell::Value, 0, true}};
  // The recipient is added after the first six columns and before weight and volume. The preview
  // below relies on those six staying in front.
  if (external) columns.push_back({" Odbiorca", "ODBIORCA", Cell::Text, 15});
  // The first element names the pair type and the second is converted to it. Both columns are
  // summed quantities with their own picture in place of the usual one, which is why all the
  // members before the picture have to be spelled out.
  for (const auto& [title, field] : {std::pair{"Waga", "WAGA"}, {"Kubatura", "KUBATURA"}})
    columns.push_back({title, field, Cell::Quantity, 0, true, false, false, "9999,999.999"});
  l.printed = {columns};
  l.groups = {{"KONTRAHENT", 0, "Razem ", ""}};
  l.screenTitle = std::string(approvedSet() ? "Obroty" : "Dokumenty") + (external ? " zewnętrzne" : " wewnętrzne") +
                  " wg kontrahentów i dokumentów";
  // The count of 6 covers contractor, warehouse, document, date, receipt value and issue value. A
  // column inserted before the issue value needs this number raised, or the preview loses its last
  // amount.
  l.screen.assign(columns.begin(), columns.begin() + 6);  // up to the issue value
  // In print the contractor appears only on the first row of its group, but the preview is to name
  // it on each row. The flag is cleared on the preview's copy alone; the printed line was copied
  // earlier and keeps it.
  l.screen.front().groupFirstOnly = false;
  l.screenTotalLabel = "RAZEM:  ";
  return l;
}

// 52 and 53 share the external form and 62 and 63 the internal one, so a change here reaches two
// reports each time.
TabularLayout contractorsAndIndexes(bool external) {
  const Widths w;
  TabularLayout l;
  l.titles = {external ? "Zestawienie obrotów zewnętrznych" : "Zestawienie obrotów wewnetrznych",
              "wg kontrahentów i indeksów", ""};
  // Each row takes two printed lines. The first has the contractor, the index and a name of up to
  // 81 characters; the second starts with a blank column of 2, then the town, the four amounts and
  // the balance, which would not fit beside so long a name.
  l.printed = {{{"Kontrahent", "KONTRAHENT", Cell::Text, 15, false, true},
                {"Indeks", "SWW", Cell::Text, w.index},
                {"Nazwa", "NAZWA", Cell::Text, 81}},
               joined({{"", "", Cell::Text, 2}, {"", "MIASTO", Cell::Text, 18}},
                      joined(amountColumns("ILOSCP", "WARTP", "ILOSCR", "WARTR"),
                             {{"\nSaldo", "", Cell::Balance, 0, true}}))};
  l.groups = {{"KONTRAHENT", 0, "Razem ", ""}};
  l.screenTitle = std::string(approvedSet() ? "Obroty" : "Dokumenty") + (external ? " zewnętrzne" : " wewnętrzne") +
                  " wg kontrahentów i indeksów";
  // The preview has one line per row, so the name is cut from 81 to 15 characters and the town and
  // the balance are left out.
  l.screen = joined({{"Kontrahent", "KONTRAHENT", Cell::Text, 15},
                     {"Indeks", "SWW", Cell::Text, w.index},
                     {"Nazwa", "NAZWA", Cell::Text, 15}},
                    amountColumns("ILOSCP", "WARTP", "ILOSCR", "WARTR"));
  l.screenTotalLabel = "Razem: ";
  return l;
}

// Cost, sales, result, margin and mark-up of 76 and 77, titled on the
// second title line.
std::vector<C> salesColumns() {
  // Result, margin and mark-up name no field: their cell kind tells how they are filled. Each
  // title starts with a line break, leaving the first title line blank so that a caller can put a
  // word there, as 77 does for the result.
  return {{"\nkartot.", "WARTK", Cell::Value, 0, true},
          {"\nsprzedaży", "WARTS", Cell::Value, 0, true},
          {"\nbrutto", "", Cell::Result, 0, true},
          {"\n %marży", "", Cell::Margin, 0, true},
          {"\nnarzutu", "", Cell::Markup, 0, true}};
}

// The sales columns of the preview of 76 and 77, cost first.
std::vector<C> screenSalesColumns() {
  // The fields and their order match the printed sales columns; only the titles differ, being one
  // line high for the preview. Change both lists together so that the screen and the paper show
  // the same figures.
  return {{"zakupu", "WARTK", Cell::Value, 0, true},
          {"sprzedaży", "WARTS", Cell::Value, 0, true},
          {"brutto", "", Cell::Result, 0, true},
          {" %marży", "", Cell::Margin, 0, true},
          {" narzutu", "", Cell::Markup, 0, true}};
}

// This only words the subtitle of 72 and sorts nothing, so it has to agree with the ordering the
// rows really arrive in. The discount is mentioned for ordering 2 and for the default: ordering 2
// with discount gives "wg wyniku brutto malejąco z rabatem", ordering 3 stays "wg marży malejąco".
std::string salesByIndexTitle() {
  switch (ReportChoices::current().ordering) {
    case 2:
      return "wg wyniku brutto malejąco" + discountSuffix();
    case 3:
      return "wg marży malejąco";
    case 4:
      return "wg PKWiU";
    default:
      return "wg indeksów bez podatku" + discountSuffix();
  }
}

// 72 spells out its columns instead of taking the shared sales columns, because it puts sales
// before cost and has a further value, WARTW, between them.
TabularLayout salesByIndex() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Raport sprzedaży z dokumentów WZ", salesByIndexTitle(), ""};
  std::vector<C> columns{{"Indeks", "SWW", Cell::Text, w.index}, {"Nazwa", "NAZWA", Cell::Text, 40}};
  columns.push_back({"Wartość\nsprzedaży", "WARTS", Cell::Value, 0, true});
  columns.push_back({"\nsp.brutto", "WARTW", Cell::Value, 0, true});
  columns.push_back({"\nkartot.", "WARTK", Cell::Value, 0, true});
  columns.push_back({"Wynik\nbrutto", "", Cell::Result, 0, true});
  columns.push_back({"\n%marży", "", Cell::Margin, 0, true});
  columns.push_back({"\nnarzutu", "", Cell::Markup, 0, true});
  columns.push_back({"\nPKWiU", "SWW_KU", Cell::Text, 15});
  // Whether quantities are added up is a session setting here. With MEMSUMIL off the column is
  // still printed, but it has no sum in the closing line.
  columns.push_back({"\nIlość", "ILOSC", Cell::Quantity, 0, sessionFlag("MEMSUMIL")});
  l.printed = {columns};
  l.closingLabel = "Razem";
  l.closingRule = '-';
  l.screenTitle = "Raport sprzedaży z dok.WZ wg indeksów" + discountSuffix();
  l.screen = {{"Indeks", "SWW", Cell::Text, w.index},
              {"sprzedaży", "WARTS", Cell::Value, 0, true},
              {"kartot.", "WARTK", Cell::Value, 0, true},
              {"brutto", "", Cell::Result, 0, true},
              {"%marży", "", Cell::Margin, 0, true}};
  l.screenTotalLabel = "Ogółem:";
  return l;
}

// 74 has no groups, only a closing line under a rule of "-". Both values are summed and the
// quantity is not.
TabularLayout salesByInvoice() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Raport sprzedaży z dokumentów WZ", "wg indeksów i nr faktury" + discountSuffix(), ""};
  l.printed = {{{"Indeks", "SWW", Cell::Text, w.index},
                {"Mag.", "MAG", Cell::Text, w.warehouse},
                {"Ilość", "ILOSC", Cell::Quantity},
                {"Wartość  w/g ceny\nkartot.", "WARTK", Cell::Value, 0, true},
                {"\nsprzedaży", "WARTS", Cell::Value, 0, true},
                {"Kontrahent", "OPIS", Cell::Text, 15},
                {"Faktura", "FAKTURA", Cell::Text, w.invoice},
                {"Nr WZ", "NRDOK", Cell::Text, 10},
                {"Data WZ", "DATAD", Cell::Date},
                {"Odbiorca", "ODBIORCA", Cell::Text, 15}}};
  l.closingLabel = "Razem:";
  l.closingRule = '-';
  l.screenTitle = "Raport sprzedaży z dok.WZ wg indeksu i nr faktury";
  l.screen = {{"Indeks", "SWW", Cell::Text, w.index},
              {"Mag.", "MAG", Cell::Text, w.warehouse},
              {"Ilość", "ILOSC", Cell::Quantity},
              {"zakupu", "WARTK", Cell::Value, 0, true},
              {"sprzedaży", "WARTS", Cell::Value, 0, true},
              {"Klient", "OPIS", Cell::Text, 10},
              {"Faktura", "FAKTURA", Cell::Text, w.invoice}};
  return l;
}

TabularLayout salesBySaleKind() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Raport sprzedaży z dokumentów WZ", "wg rodzaju sprzedaży" + discountSuffix(), ""};
  // The sale kind is printed only on the first row of its group, since the group on NRTECH already
  // keeps its invoices together. The preview repeats it on each row.
  l.printed = {joined({{"Rodz.\nSprz.", "NRTECH", Cell::Text, 5, false, true},
                       {"\nNr faktury", "FAKTURA", Cell::Text, w.invoice}},
                      salesColumns())};
  l.groups = {{"NRTECH", 0, "     Razem ", ""}};
  l.closingLabel = "Razem";
  l.screenTitle = "Raport sprzedaży z dok.WZ wg rodzaju sprzedaży";
  l.screen = joined({{"R.S", "NRTECH", Cell::Text, 4}, {"Nr faktury", "FAKTURA", Cell::Text, w.invoice}},
                    screenSalesColumns());
  return l;
}

TabularLayout salesByIssuer() {
  TabularLayout l;
  l.titles = {"Raport sprzedaży z dokumentów WZ", "wg wystawiającego fakturę" + discountSuffix(), ""};
  // This is a local copy, so the new title does not reach 76. The column is found by its cell kind
  // rather than its position, which keeps working if the shared sales columns are reordered.
  std::vector<C> columns = salesColumns();
  for (C& column : columns)
    if (column.cell == Cell::Result) column.title = "Zysk\nbrutto";  // the gross profit of the issuer
  l.printed = {joined({{"Wystawił", "WYSTAWIL", Cell::Text, 20}}, columns)};
  l.closingLabel = "Razem";
  l.screenTitle = "Raport sprzedaży z dok.WZ wg wystawiającego fakturę";
  l.screen = joined({{"Wystawił", "WYSTAWIL", Cell::Text, 20}}, screenSalesColumns());
  return l;
}

// The delivery kind chooses between two different tables. For "PW" the positions are grouped under
// a heading for their document and their values are summed; for other kinds each position is a
// full row with the stock figures, and nothing is totalled.
TabularLayout undelivered() {
  const Widths w;
  const std::string kind = ReportChoices::current().deliveryKind;
  TabularLayout l;
  l.titles = {"Raport z dokumentów " + kind, "Nierozchodowane", ""};
  const int warehouse = w.warehouse;  // "Mag." runs on into the next title: "Mag.Nr PZ"
  if (kind == "PW") {
    l.printed = {{{"Indeks", "SWW", Cell::Text, w.index},
                  {"Nazwa", "NAZWA", Cell::Text, 40},
                  {"Ilość pozostała", "ILOSC", Cell::Quantity, 0, true},
                  {"Cena", "CENAKMP", Cell::Price},
                  {"Wartość", "WARTOSC", Cell::Value, 0, true}}};
    TabularGroup document{"DOKUMENT", 0, "Razem:  ", ""};
    // The document's own data stand once in the heading line above its positions, which is why the
    // columns of this form do not repeat the warehouse, number, date and contractor.
    document.headingLine = {{"Mag.", "MAGAZYN", Cell::Text, warehouse},
                            {"Nr dokum.", "NRDOK", Cell::Text, 10},
                            {"Data", "DATAD", Cell::Date},
                            {"Kontrahent", "OPIS", Cell::Text, w.contractor}};
    // The group key serves only to tell documents apart. With this off the total line reads just
    // "Razem:", and the heading line above has already identified the document.
    document.keyInLabel = false;
    l.groups = {document};
    l.closingLabel = "Razem:  ";
  } else {
    l.printed = {{{"Mag.", "MAGAZYN", Cell::Text, warehouse},
                  {"Nr PZ", "NRDOK", Cell::Text, 10},
                  {"Data", "DATAD", Cell::Date},
                  {"Indeks", "SWW", Cell::Text, w.index},
                  {"Ilość pozostała", "ILOSC", Cell::Quantity},
                  {"Ilość z PZ", "ILOZPZ", Cell::Quantity},
                  {"Stan akt.", "ILOAKT", Cell::Quantity},
                  {"Stan Min.", "ILOMIN", Cell::Quantity},
                  {"Stan Max.", "ILOMAX", Cell::Quantity},
                  {"Cena", "CENA", Cell::Price},
                  {"Uwagi", "UWAGIP", Cell::Text, 20}}};
    // None of the columns in this form is summed, so a closing line would have nothing to show.
    l.closing = false;
  }
  l.screenTitle = "Raport z PZ - pozostało";
  // The title "Mag." needs four characters, so a session width of 2 still gives a column of 4,
  // while a width of 6 is kept as it is.
  l.screen = {{"Mag.", "MAGAZYN", Cell::Text, std::max(4, warehouse)},
              {"Nr " + kind, "NRDOK", Cell::Text, 10},
              {"Data", "DATAD", Cell::Date},
              {"Indeks", "SWW", Cell::Text, w.index},
              {"Ilość pozost.", "ILOSC", Cell::Quantity},
              {"Cena", "CENA", Cell::Price},
              {"Uwagi", "UWAGIP", Cell::Text, 20}};
  return l;
}

// B1 (by supplier) and B2 (by WZ position); the value columns only with
// "Wartość pozycji" ticked.
TabularLayout issuedDeliveries(bool bySupplier) {
  const Widths w;
  // The two switches fall back in opposite ways when their variable does not exist: without LPW
  // the report is about PZ receipts, and without LWARTB the values are shown. The null checks have
  // to stay in front of the reads.
  const xbase::Value* fromProduction = xbase::context().memvars.find("LPW");
  const xbase::Value* withValues = xbase::context().memvars.find("LWARTB");
  const std::string kind = fromProduction != nullptr && fromProduction->logicalOr(false) ? "PW" : "PZ";
  const bool values = withValues == nullptr || withValues->logicalOr(true);
  // The columns are named once here because both forms, on paper and on screen, are assembled from
  // the same pieces in different orders. The paid mark has no title of its own; the report's
  // second title line explains its "*".
  const C supplier{"Dostawca", "DOSTAWCA", Cell::Text, 15}, paid{"", "ZAPLA", Cell::Text, 1};
  const C warehouse{"Mag", "MAGAZYN", Cell::Text, w.warehouse}, index{"Indeks", "SWW", Cell::Text, w.index};
  const C receipt{"Nr " + kind, "NRDOKPZ", Cell::Text, 10}, issue{"Nr WZ", "NRDOK", Cell::Text, 10};
  const C invoice{"Nr faktury", "NRFAKTURY", Cell::Text, w.invoice};
  const std::vector<C> delivery{{"Nr dostawy", "NRFAKPZ", Cell::Text, w.invoice}, paid};
  // The totals only where prices are shown to all, or to a user of the
  // rights that see them who asked for the values.
  const bool totals = !cards::switchOn("MEMBEZCEN") || (values && !cards::pricesHidden());
  // The receipt number has to stay first in this list: the form by WZ position places that column
  // elsewhere and takes the rest of the list from its second element on.
  std::vector<C> received{receipt, {"Ilość na " + kind, "ILPZ", Cell::Quantity}};
  std::vector<C> issued{{"Ilość na WZ", "ILWZ", Cell::Quantity}};
  const C receiptValue{"Wartość " + kind, "WARTPZ", Cell::Value, 0, true};
  const C issueValue{"Wartość WZ", "WARTWZ", Cell::Value, 0, true};
  // Each value goes directly after its quantity, so both forms below get quantity and value side
  // by side without having to test the switch again.
  if (values) {
    received.push_back(receiptValue);
    issued.push_back(issueValue);
  }
  TabularLayout l;
  l.titles = {"Dostawy z " + kind + " rozchodowane przez WZ",
              bySupplier ? "wg Dostawcy - * dostawa zapłacona" : "wg pozycji WZ - * dostawa zapłacona", ""};
  if (bySupplier) {
    // The order read from the inside out is supplier, delivery number, paid mark, warehouse,
    // receipt number and amounts, then invoice, WZ number, index and the issued amounts.
    l.printed = {joined(joined(joined(joined({supplier}, delivery), joined({warehouse}, received)),
                               {invoice, issue, index}),
                        issued)};
    l.screenTitle = "Dostawy rozchodowane przez WZ- wg Dostawcy";
    l.screen = {supplier, warehouse, receipt, paid, issue, index};
  } else {
    // Here the WZ position leads and the delivery follows it. The receipt number is put before the
    // delivery number, so the received list is joined without its first element, which would
    // otherwise appear twice.
    l.printed = {joined(joined(joined(joined({issue, invoice, warehouse, index}, issued), {receipt}), delivery),
                        joined({received.begin() + 1, received.end()}, {supplier}))};
    l.screenTitle = "Dostawy rozchodowane przez WZ";
    l.screen = {issue, invoice, warehouse, index, receipt, paid};
  }
  // This case arises when MEMBEZCEN is off and the values are not ticked: totals is true and
  // values is false. The rows then have no value columns, so two columns that show only totals are
  // appended to carry the sums.
  if (totals && !values) {  // the value totals after the rows' columns
    // The totals follow the order of the form: receipt before issue by supplier, issue before
    // receipt by WZ position. Each copy is changed only after it has been appended, so the shared
    // column definitions keep their titles.
    for (const C& value : bySupplier ? std::vector<C>{receiptValue, issueValue} : std::vector<C>{issueValue, receiptValue}) {
      l.printed.back().push_back(value);
      l.printed.back().back().title.clear();
      l.printed.back().back().totalOnly = true;
    }
  }
  // The closing line hangs on the right to see totals, not on the columns present. With MEMBEZCEN
  // on it needs both the values ticked and prices that are not hidden from the user.
  l.closing = totals;
  l.closingLabel = "Razem:";
  l.closingRule = '-';
  return l;
}

// 91 puts the range of order numbers in its second title line. The limits come from the session in
// code page 852 and are converted before they are joined.
TabularLayout ordersAnalytic() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Analityczne zestawienie zleceń",
              "Nr zlecenia od:" + utf8(sessionText("CNRZLOD")) + " do:" + utf8(sessionText("CNRZLDO")), ""};
  l.printed = {{{"Konto", "KONTO", Cell::Text, 14},
                {"Konto rodz.", "KCKONTO4", Cell::Text, 14},
                {"Zlecenie", "NRZLEC", Cell::Text, 14},
                {"Rodz.i nr dok.", "NRDOK", Cell::KindNumber},
                {"Indeks", "SWW", Cell::Text, w.index},
                {"Ilość", "ILOSC", Cell::Quantity, 0, true},
                {"Wartość", "WART", Cell::Value, 0, true}}};
  // The account is the outer group and the order the inner one, so an order is totalled within its
  // account before the account's own total is printed.
  l.groups = {{"KONTO", 0, "  Razem konto", "", '='}, {"NRZLEC", 0, "  Razem zlec.", ""}};
  l.closingLabel = "RAZEM";
  l.screenTitle = "Analityczne zestawienie zleceń";
  l.screen = {{"Konto", "KONTO", Cell::Text, 14},
              {"Zlecenie", "NRZLEC", Cell::Text, 14},
              {"Indeks", "SWW", Cell::Text, w.index},
              {"Ilość", "ILOSC", Cell::Quantity, 0, true},
              {"Wartość", "WART", Cell::Value, 0, true}};
  return l;
}

TabularLayout ordersSynthetic() {
  TabularLayout l;
  l.titles = {"Syntetyczne zestawienie zleceń", "", ""};
  l.printed = {{{"Konto", "KONTO", Cell::Text, 14},
                {"Zlecenie", "NRZLEC", Cell::Text, 14},
                {"Wartość", "WART", Cell::Value, 0, true}}};
  l.groups = {{"KONTO", 0, "Razem", ""}};
  l.closingLabel = "RAZEM";
  l.screenTitle = "Syntetyczne zestawienie zleceń";
  // Paper and screen show the same three columns. The copy has to follow the assignment of the
  // printed lines, since front() needs at least one line.
  l.screen = l.printed.front();
  return l;
}

TabularLayout ordersTurnover() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Obroty wg zleceń", "", ""};
  // The plural group words replace the defaults on paper only; the preview below calls the same
  // helper without them and shows the singular ones.
  l.printed = {joined({{"Indeks", "SWW", Cell::Text, w.index},
                       {"Nazwa", "NAZWA", Cell::Text, 40},
                       {"JM", "JM", Cell::Text, w.unit}},
                      amountColumns("ILP", "WARTP", "ILR", "WARTR", "Przychody", "Rozchody"))};
  // The two total labels and the closing label are padded to the same length, so the amounts of
  // all three levels line up. The two headings are likewise six characters each.
  l.groups = {{"MAGAZYN", 0, "               Razem mag.:", "Mag.: "},
              {"NRZLEC", 0, "               Razem zlec:", "Zlec.:"}};
  l.closingLabel = "               RAZEM      ";
  l.screenTitle = "Obroty wg zleceń";
  l.screen = joined({{"Indeks", "SWW", Cell::Text, w.index}}, amountColumns("ILP", "WARTP", "ILR", "WARTR"));
  return l;
}

// A1 lists the positions under a heading for each combination of operation kind and accounts. A2
// has one row per combination, so the fields that form the heading in A1 become ordinary columns
// and no group is needed.
TabularLayout operations(bool summed) {
  const Widths w;
  TabularLayout l;
  l.titles = {"Zestawienie dokumentów wg rodzaju operacji", summed ? "Sumaryczne" : "Analityczne", ""};
  const C receipts{"P:Wartość", "WARTP", Cell::Value, 0, true};
  const C issues{"R:Wartość", "WARTR", Cell::Value, 0, true};
  if (summed) {
    l.printed = {{{"R.Op.", "RODZOP", Cell::Text, 5},
                  {"Kontoprzec", "KONTOPRZEC", Cell::Text, 14},
                  {"Konto4", "KONTO4", Cell::Text, 14},
                  {"Konto rodz.", "KCKONTO4", Cell::Text, 14},
                  receipts,
                  issues}};
    l.screen = {{"R.Op.", "RODZOP", Cell::Text, 5},
                {"Kontoprzec", "KONTOPRZEC", Cell::Text, 14},
                {"Konto4", "KONTO4", Cell::Text, 14},
                receipts,
                issues};
  } else {
    l.printed = {{{"Mag.", "MAGAZYN", Cell::Text, w.warehouse},
                  {"Dokument", "NRDOK", Cell::KindNumber},
                  {"Indeks", "SWW", Cell::Text, w.index},
                  receipts,
                  issues}};
    // The key is made of four fields, each with the label printed before it. The group changes
    // when one of them does: the same RODZOP with a different KONTO4 starts a new group with its
    // own total.
    TabularGroup operation{{{"", "RODZOP"}, {" K.p:", "KONTOPRZEC"}, {" K4:", "KONTO4"}, {" K.r:", "KCKONTO4"}},
                           0,
                           "RAZEM ",
                           "R.Op:"};
    operation.headingRule = 32;
    operation.ruleUnderNonZero = true;
    l.groups = {operation};
    l.screen = l.printed.front();
  }
  l.closingLabel = "RAZEM";
  if (summed) l.closingRule = '-';
  l.screenTitle = "Dokumenty wg rodzaju operacji";
  l.screenTotalLabel = "Razem: ";
  return l;
}

TabularLayout idleCustomers() {
  // The variable may be missing or hold something other than a date. The title then ends after "od
  // " with no date, and the rest of the layout is built as usual.
  const xbase::Value* last = xbase::context().memvars.find("DATAOST");
  const std::string date = last != nullptr && last->isDate() ? xbase::formatDate(last->date(), "dd.mm.yy") : "";
  const Widths w;
  TabularLayout l;
  l.titles = {"Klienci - nie kupujący od " + date, "", ""};
  // The title "Magazyn" is seven characters long, so narrower warehouse codes still get a column
  // of 7.
  l.printed = {{{"Klient", "OPIS", Cell::Text, 15},
                {"Nazwa", "NAZWA", Cell::Text, 35},
                {"Magazyn", "MAGAZYN", Cell::Text, std::max(7, w.warehouse)},
                {"Data", "DATAD", Cell::Date},
                {"Zespół", "TEAM", Cell::Text, 10}}};
  l.closing = false;
  // The preview title is copied from the printed one, so both carry the same date. It has to be
  // taken after the titles are set.
  l.screenTitle = l.titles[0];
  l.screen = l.printed.front();
  return l;
}

// D lists single documents with their best-before dates. The quantity is shown but not summed,
// hence no groups and no closing line.
TabularLayout bestBefore() {
  const Widths w;
  TabularLayout l;
  l.titles = {"Produkt - data ważności", "", ""};
  l.printed = {{{"Magazyn", "MAGAZYN", Cell::Text, std::max(7, w.warehouse)},
                {"Indeks", "SWW", Cell::Text, w.index},
                {"RD", "RODZDOK", Cell::Kind},
                {"Nr dok", "NRDOK", Cell::Text, 10},
                {"Data", "DATAD", Cell::Date},
                {"Klient", "OPIS", Cell::Text, 15},
                {"ROp", "RODZOP", Cell::Text, 4},
                {"Il.", "ILOSC", Cell::Quantity},
                {"Ważny doł", "WAZNYDO", Cell::Date, 9}}};
  l.closing = false;
  l.screenTitle = "Produkt - data ważności";
  l.screen = {{"Magazyn", "MAGAZYN", Cell::Text, 7},
              {"Nr dok", "NRDOK", Cell::Text, 10},
              {"Indeks", "SWW", Cell::Text, w.index},
              {"Data", "DATAD", Cell::Date},
              {"Ważny doł", "WAZNYDO", Cell::Date, 9}};
  return l;
}

// 42 calls this for the warehouse month and 43 for the calendar month. Only the titles differ, so
// the rows have to be computed by the matching kind of month beforehand.
TabularLayout months(bool calendar) {
  TabularLayout l;
  const char* kind = calendar ? "kalendarzowego" : "magazynowego";
  l.titles = {"Obroty magazynowe od początku roku", std::string("wg miesiąca ") + kind, ""};
  // These titles are three lines high. The leading break keeps the first line free for the spaced
  // group word, "Wartość" stands on the second and "zakupu" or "sprzedaży" on the third, which
  // tells the two values of each direction apart.
  l.printed = {{{"M-c", "MIES", Cell::Text, 5},
                {"P r z y c h o d y\nIlość", "PRZYI", Cell::Quantity},
                {"\nWartość\nzakupu", "PRZYW", Cell::Value},
                {"\nWartość\nsprzedaży", "PRZYWS", Cell::Value},
                {"R o z c h o d y\nIlość", "ROZI", Cell::Quantity},
                {"\nWartość\nzakupu", "ROZW", Cell::Value},
                {"\nWartość\nsprzedaży", "ROZWS", Cell::Value}}};
  l.closing = false;
  l.screenTitle = std::string("Miesiącami od początku roku wg m-ca ") + kind;
  l.screen = {{"M-c", "MIES", Cell::Text, 5},
              {"Przychody-il", "PRZYI", Cell::Quantity},
              {"wart.", "PRZYW", Cell::Value},
              {"Rozchody-il", "ROZI", Cell::Quantity},
              {"wart.", "ROZW", Cell::Value}};
  return l;
}

// The error reports' line under each position: its error letter's text
// from the tenth column.
TabularLine errorNote() { return {{"", "", Cell::Text, 8}, {"", "BLEDY", Cell::ErrorText, 60}}; }

// The error reports' preview shows the letter and its text (cut to the
// width left on the screen) where the turnover previews show the values.
std::vector<C> errorColumns(int textWidth) {
  // Both columns read the same field: the first shows the stored letter, the second the text
  // belonging to it. 81 passes a text width of 30 and 82 only 18, because its preview has price
  // and date columns as well.
  return {{"B", "BLEDY", Cell::Text, 1}, {"Błąd", "BLEDY", Cell::ErrorText, textWidth}};
}

std::vector<C> positionAmounts() {
  // 13, 81, 24, 82 and 33 share these four columns, so a change of field or title here shows in
  // all five printed tables.
  return {{"PRZYCHÓD\nIlość", "PRZYM_IL", Cell::Quantity, 0, true},
          {"\nWartość", "PRZYM_WAR", Cell::Value, 0, true},
          {"ROZCHÓD\nIlość", "ROZM_IL", Cell::Quantity, 0, true},
          {"\nWartość", "ROZM_WAR", Cell::Value, 0, true}};
}

// 13 and 81: documents by warehouse and kind, each with its positions.
TabularLayout documentPositions(bool errors) {
  const Widths w;
  TabularLayout l;
  // The price kind matters only for the third title line of 13. The list of errors leaves that
  // line empty whichever price is chosen.
  const bool selling = ReportChoices::current().priceKind == PriceKind::Selling;
  l.titles = {"Obroty Magazynowe", errors ? "Zestawienie błędów blokowania" : "wg Magazynu i rodz.dokumentu",
              !errors && selling ? "Wartość wg ceny sprzedaży" : ""};
  TabularGroup document{"DOKUMENT", 0, "Razem", ""};
  document.headingLine = {{"Dok", "RODZDOK", Cell::Kind},
                          {"Nr dok.", "NRDOK", Cell::Text, 10},
                          {"Data", "DATAD", Cell::Date},
                          {"Kontrahent", "KONTRAHENT", Cell::Text, w.contractor}};
  if (!errors)
    for (const C& column : std::vector<C>{{"Nr faktury", "NRFAKTURY", Cell::Text, w.invoice},
                                          {"Odbiorca", "ODBIORCA", Cell::Text, 15},
                                          {"Uwagi", "UWAGI", Cell::Text, 30}})
      document.headingLine.push_back(column);
  // A document with one position prints no total, since it would only repeat the row above it.
  // From two positions on the total appears.
  document.minRows = 2;
  document.keyInLabel = false;
  // The nesting is warehouse, document kind, document. The session's word for the warehouse is in
  // code page 852 and is converted before it becomes a heading.
  l.groups = {warehouseGroup(utf8(warehouseWord())), {"RODZDOK", 0, "Razem dokumenty ", ""}, document};
  // Each warehouse starts a page unconditionally here, whereas in 12 it is a choice of the user.
  l.groups.front().newPage = true;
  l.printed = {joined({{"Poz.", "POZYCJA", Cell::Text, 4},
                       {"Indeks", "SWW", Cell::Text, w.index},
                       {"Nazwa", "NAZWA", Cell::Text, sessionNumber("DL_N1", 30)},
                       {"J.m.", "JM", Cell::Text, w.unit},
                       {"Cena mag.", "CENA", Cell::Price},
                       {"Cena1", "CENA1", Cell::Price}},
                      positionAmounts())};
  l.closingLabel = "OGÓŁEM";
  if (errors) {
    // The errors are listed and counted, their amounts never summed.
    for (TabularGroup& group : l.groups) group.minRows = kNoTotal;
    l.closing = false;
    l.note = errorNote();
    l.countLabel = "RAZEM ILOŚĆ BLĘDÓW:";
  }
  l.screenTitle = errors ? "Zestawienie błędów blokowania" : "Przeglądanie obrotów";
  // Invoice, recipient and name are left out so that the row fits the screen. The last part is
  // either the error letter with its text or the two values; the vector type is written out
  // because a bare braced list cannot be a branch of a conditional expression.
  l.screen = joined({{"Mag. ", "MAGAZYN", Cell::Text, w.warehouse},
                     {"Dok", "RODZDOK", Cell::Kind},
                     {"Nr dok.", "NRDOK", Cell::Text, 10},
                     {"Poz", "POZYCJA", Cell::Text, 3},
                     {"Indeks", "SWW", Cell::Text, w.index}},
                    errors ? errorColumns(30)
                           : std::vector<C>{{"Przychód", "PRZYM_WAR", Cell::Value, 0, true},
                                            {"Rozchód", "ROZM_WAR", Cell::Value, 0, true}});
  l.screenTotalLabel = "Ogółem:";
  return l;
}

// 24 and 82 (by warehouse and index) and 33 (by index and warehouse): the
// positions under their index.
TabularLayout positionsByIndex(const std::string& report) {
  const Widths w;
  TabularLayout l;
  const bool indexFirst = report == "33";
  TabularGroup index{"SWW", 0, indexFirst ? "Razem Indeks " : "Razem indeks ", ""};
  // The index heading carries the data common to its positions. With the index outermost it cannot
  // name one warehouse, so 33 shows only the index and its name there and gives the warehouse on
  // each row.
  index.headingLine = indexFirst ? TabularLine{{"", "SWW", Cell::Text, w.index}, {"", "NAZWA", Cell::Text, 60}}
                                 : TabularLine{{"", "MAGAZYN", Cell::Text, w.warehouse},
                                               {"", "SWW", Cell::Text, w.index},
                                               {"", "JM", Cell::Text, w.unit},
                                               {"", "NAZWA", Cell::Text, 60}};
  // Only the index group loses its total in the list of errors; the warehouse group is left as the
  // helper made it.
  if (report == "82") index.minRows = kNoTotal;
  const TabularGroup warehouse = warehouseGroup(indexFirst ? "" : utf8(warehouseWord()));
  // The same two groups are used in both directions, and their order alone decides what is
  // totalled within what. The rows have to arrive sorted the same way, or a group would break up
  // into several parts.
  l.groups = indexFirst ? std::vector<TabularGroup>{index, warehouse} : std::vector<TabularGroup>{warehouse, index};
  std::vector<C> line;
  if (indexFirst) line.push_back({"Mag.", "MAGAZYN", Cell::Text, std::max(4, w.warehouse)});
  for (const C& column : std::vector<C>{{"Cena", "CENA", Cell::Price},
                                        {"Data", "DATAD", Cell::Date},
                                        {"Dok", "RODZDOK", Cell::Kind},
                                        {"Nr dok.", "NRDOK", Cell::Text, 10},
                                        {"Poz.", "POZYCJA", Cell::Text, 4},
                                        {"Kontrahent", "KONTRAHENT", Cell::Text, 15}})
    line.push_back(column);
  // The error letter is added after the contractor and before the amounts, which are joined on
  // below. Its full text follows on the note line under the position.
  if (report == "82") line.push_back({"Błąd", "BLEDY", Cell::Text, 4});
  l.printed = {joined(line, positionAmounts())};
  if (indexFirst) {
    l.titles = {"Obroty " + std::string(sessionText("F_WYR", "M") == "S" ? "Sklepowe" : "Magazynowe"),
                "Wg Indeksu - pełne", ""};
    l.screenTitle = "Przeglądanie obrotów mag. - wg Indeksów pełne";
  } else {
    l.titles = {"Obroty Magazynowe", report == "82" ? "Błędy blokowania dokumentów" : "wg Magazynu i Indeksu", ""};
    l.screenTitle = "Przeglądanie obrotów Mag.  - pełne";
  }
  l.closingLabel = "OGÓŁEM";
  // Only 82 has the extra line with the error text; 24 and 33 print one line per position.
  if (report == "82") l.note = errorNote();
  l.screen = joined({{"Mag.", "MAGAZYN", Cell::Text, w.warehouse},
                     {"Indeks", "SWW", Cell::Text, w.index},
                     {"Cena", "CENA", Cell::Price},
                     {"Data dok", "DATAD", Cell::Date},
                     {"Dok", "RODZDOK", Cell::Kind},
                     {"Nr dok.", "NRDOK", Cell::Text, 10}},
                    report == "82" ? errorColumns(18)
                                   : std::vector<C>{{"Przychód", "PRZYM_WAR", Cell::Value, 0, true},
                                                    {"Rozchód", "ROZM_WAR", Cell::Value, 0, true}});
  l.screenTotalLabel = "Ogółem:";
  return l;
}

// The previews of the reports printed by their own hooks (index_sums_layout.cpp).
// 22 and 23 show each row on two: the product, then its figures.
TabularLayout indexSumsScreen(bool byDate) {
  const Widths w;
  // NUMJM chooses which of three units is shown, and the title and the field are chosen together:
  // 2 gives "J.m2" with JEDNMIARY2, 3 gives "J.m3" with JEDNMIARY3, and other values give "J.m."
  // with JEDNMIARY.
  const int unit = sessionNumber("NUMJM", 1);
  const int index = std::max(6, w.index);
  TabularLayout l;
  l.screenTitle = std::string("Przeglądanie obrotów Mag. - Sumy ") + (byDate ? "dat" : "indeks");
  // The name takes what the index and the unit leave of 69 characters. With an index of 13 and a
  // unit of 4 it gets 52; with an index of 20 it gets 45, so the row does not grow with the index.
  l.screen = {{"Mag.", "KONTOMAT", Cell::Text, std::max(4, w.warehouse)},
              {"Indeks", "SWW", Cell::Text, index},
              {std::string("J.m") + (unit == 2 ? "2" : unit == 3 ? "3" : "."),
               unit == 2 ? "JEDNMIARY2" : unit == 3 ? "JEDNMIARY3" : "JEDNMIARY", Cell::Text, std::max(4, w.unit)},
              {"Nazwa", "NAZWA", Cell::Names, 69 - index - w.unit}};
  // The figures go to the second row, beginning with the price. The date is added only for 23,
  // before the four amounts, so in 22 the amounts follow the price directly.
  l.screenSecondRow = {{"Cena", "CENAAKT", Cell::Price}};
  if (byDate) l.screenSecondRow.push_back({"    Data", "DATAROZ", Cell::Date});
  for (const C& column : amountColumns("PRZYM_IL", "WART_P", "ROZM_IL", "WART_R"))
    l.screenSecondRow.push_back(column);
  l.screenTotalLabel = "Ogółem:";
  return l;
}

TabularLayout indexGroupsScreen() {
  TabularLayout l;
  l.screenTitle = "Przeglądanie obrotów Mag.  - Sumy grupy Indeksów";
  // The title needs 14 characters. A missing LEN_GR counts as 0 and gives that minimum, while a
  // group length of 20 widens the column to 20.
  l.screen = {{"Grupa indeksów", "SWW", Cell::Text, std::max(14, sessionNumber("LEN_GR", 0))},
              {"Przychód", "PRZYR_WAR", Cell::Value, 0, true},
              {"Rozchód", "ROZR_WAR", Cell::Value, 0, true}};
  l.screenTotalLabel = "Ogółem:";
  return l;
}

TabularLayout indexWarehouseScreen() {
  const Widths w;
  TabularLayout l;
  l.screenTitle = "Przeglądanie obrotów - wg Indeksów";
  // The width of 6 holds either title, " Mag. " with its spaces or "Sklep", so the amounts stay in
  // the same place for shops and warehouses.
  l.screen = joined({{"Indeks", "SWW", Cell::Text, w.index},
                     {sessionText("F_WYR", "M") == "S" ? "Sklep" : " Mag. ", "MAGAZYN", Cell::Text, 6}},
                    amountColumns("PRZYM_IL", "PRZYM_WAR", "ROZM_IL", "ROZM_WAR"));
  l.screenTotalLabel = "Ogółem:";
  return l;
}

// These reports have a layout for the preview only, and none of them sets printed lines. Their
// keys do not occur in the other table; an entry in both would register the report twice, with
// opposite flags.
const std::map<std::string, TabularLayout (*)()>& screenOnlyFactories() {
  static const std::map<std::string, TabularLayout (*)()> all{
      {"22", [] { return indexSumsScreen(false); }},
      {"23", [] { return indexSumsScreen(true); }},
      {"31", [] { return indexGroupsScreen(); }},
      {"32", [] { return indexWarehouseScreen(); }},
  };
  return all;
}

// The table is made once, on the first call, but it holds functions and not layouts. The lambdas
// capture nothing, which lets them convert to plain function pointers, and each fixes the
// arguments of a layout shared by several reports. An entry here also makes the report count as
// printed by the table engine.
const std::map<std::string, TabularLayout (*)()>& factories() {
  static const std::map<std::string, TabularLayout (*)()> all{
      {"12", [] { return documentSums(); }},
      {"13", [] { return documentPositions(false); }},
      {"81", [] { return documentPositions(true); }},
      {"24", [] { return positionsByIndex("24"); }},
      {"82", [] { return positionsByIndex("82"); }},
      {"33", [] { return positionsByIndex("33"); }},
      {"51", [] { return documentsByContractor(true); }},
      {"61", [] { return documentsByContractor(false); }},
      {"52", [] { return contractorsAndIndexes(true); }},
      {"53", [] { return contractorsAndIndexes(true); }},
      {"62", [] { return contractorsAndIndexes(false); }},
      {"63", [] { return contractorsAndIndexes(false); }},
      {"72", [] { return salesByIndex(); }},
      {"74", [] { return salesByInvoice(); }},
      {"76", [] { return salesBySaleKind(); }},
      {"77", [] { return salesByIssuer(); }},
      {"80", [] { return undelivered(); }},
      {"B1", [] { return issuedDeliveries(true); }},
      {"B2", [] { return issuedDeliveries(false); }},
      {"91", [] { return ordersAnalytic(); }},
      {"92", [] { return ordersSynthetic(); }},
      {"93", [] { return ordersTurnover(); }},
      {"A1", [] { return operations(false); }},
      {"A2", [] { return operations(true); }},
      {"C", [] { return idleCustomers(); }},
      {"D", [] { return bestBefore(); }},
      {"42", [] { return months(false); }},
      {"43", [] { return months(true); }},
  };
  return all;
}

}  // namespace

// The layout is built anew at each call, so it reflects the session and the report choices of that
// moment; call it after these are set. A code found in neither table gives an empty result, which
// the caller has to check.
std::optional<TabularLayout> tabularLayoutOf(const std::string& report) {
  for (const auto* all : {&factories(), &screenOnlyFactories()})
    if (const auto found = all->find(report); found != all->end()) return found->second();
  return std::nullopt;
}

// The answer is false for 22, 23, 31 and 32 although they have a layout, because that layout
// serves the preview alone.
bool printedByTable(const std::string& report) { return factories().contains(report); }

// Both tables are registered in the same way, with a flag that is true for the screen-only one.
// Comparing addresses is enough to tell them apart, as each function returns a reference to its
// one static map.
void registerTabularLayouts(xbase::FunctionTable& table) {
  for (const auto* all : {&factories(), &screenOnlyFactories()}) {
    std::vector<std::string> reports;
    for (const auto& [report, factory] : *all) reports.push_back(report);
    registerTabularHooks(table, reports, all == &screenOnlyFactories());
  }
}

}  // namespace gm::reports
