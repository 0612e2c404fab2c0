// Layouts of the sums per index: 22 and 23 (per warehouse, index and
// price, with index and warehouse totals), 31 (per index group) and 32
// (per index and warehouse, with index totals).
#include "library/output/report_driver.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/reports/current_row.h"
#include "warehouse/reports/layout_groups.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using output::ColumnLayout;
using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// A label (or a price) and the four amounts.
ColumnLayout amountColumns(const ReportPictures& p, int width) {
  // The four number columns and one blank before each of them. With quantities 14 and values 12
  // wide that is 28 + 24 + 4 = 56, which leaves 64 of a 120 wide line to the label. The label
  // never gets less than 20, so below a width of 76 the line grows past the width asked for.
  const int numbers = 2 * p.quantityWidth + 2 * p.valueWidth + 4;
  return ColumnLayout({{std::max(20, width - numbers), false},
                       {p.quantityWidth, true},
                       {p.valueWidth, true},
                       {p.quantityWidth, true},
                       {p.valueWidth, true}});
}

// The cells stand in the order of the columns of amountColumns and groupColumns, which both start
// with a label, so one list serves either layout. Hidden prices affect the two value cells alone;
// the quantities are passed on regardless.
xbase::ValueList amountValues(xbase::Value label, const Amounts& a, const ReportPictures& p) {
  const bool hidden = cards::pricesHidden();
  return {std::move(label), quantityCell(a.receiptQuantity, p), valueCell(a.receiptValue, p, hidden),
          quantityCell(a.issueQuantity, p), valueCell(a.issueValue, p, hidden)};
}

int width() { return sessionNumber("WYDLEN", 120); }

// A total block: a rule over the numbers and the labelled line.
void printTotal(const std::string& label, const Amounts& amounts, char rule = '-') {
  // Pictures and width are read anew for each total, the same way the detail lines read them, so
  // the figures of a total stand under those of its rows.
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = amountColumns(p, width());
  // The rule and the labelled line are asked for together, as a rule alone at the foot of a page
  // would be cut off from its figures.
  output::checkPage(2);
  // The rule starts after the label column and its blank: with a label 64 wide it begins at 65 and
  // runs to the end of the layout.
  const int first = layout.columns()[0].width + 1;
  printRule(rule, first, layout.width() - first);
  printColumns(layout, amountValues(text(label), amounts, p));
}

// Both labels are 14 characters long, blanks included, so the warehouse that follows starts in the
// same place for either.
std::string unitTotalLabel() { return sessionText("F_WYR", "M") == "S" ? "Razem   Sklep " : "Razem Magazyn "; }

// --- 22, 23 ---

std::string unitChosenTitle() {
  // Reads the same setting as indexLine does for the unit's name, so the page title and the lines
  // speak of one unit. Values other than 2 and 3 mean the first unit and leave the title empty.
  const int unit = sessionNumber("NUMJM", 1);
  return unit == 2 ? "wg drugiej jedn.miary" : unit == 3 ? "wg trzeciej jedn.miary" : "";
}

void indexPageHeader() {
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = amountColumns(p, width());
  const bool byDate = sessionText("NZ") == "23";
  const std::string priceTitle = std::string("Cena") + (byDate ? "  Data dok" : "");
  printPageHeader({"Obroty Magazynowe", byDate ? "Sumy dat" : "Sumy indeks", unitChosenTitle()},
                  {"Indeks          J.m    Nazwa",
                   layout.format({text(priceTitle), text(pl("Ilość")), text(pl("Przychód")), text(pl("Ilość")),
                                  text(pl("Rozchód"))})
                       .joined()});
  LayoutGroups& groups = LayoutGroups::current();
  // On a page that continues the report, the warehouse being printed is named again. Before the
  // first row nothing is started, and indexLine prints the heading itself through warehouseStart.
  if (groups.started) printLine(warehouseHeading(warehouseWord(), groups.warehouse, true));
}

// Takes the warehouse as an argument because indexLine calls it while the group state still names
// the previous one.
void warehouseStart(const std::string& warehouse) {
  output::checkPage(2);
  printLine("Mag. " + warehouseHeading("", warehouse, false));
  printLine(std::string(50, '-'));
}

// The warehouse sums are fed from here alone, not row by row: rows of 5 and 3 make an index total
// of 8, and that 8 goes on to the warehouse. The index sums must be added before they are zeroed.
void closeIndexGroup(LayoutGroups& groups) {
  printTotal("Razem indeks " + text_rule::trimmed(groups.index), groups.indexSums);
  groups.warehouseSums.add(groups.indexSums);
  groups.indexSums = {};
}

// Call it after closeIndexGroup, or the last index of the warehouse is missing from the total
// printed here.
void closeWarehouseGroup(LayoutGroups& groups) {
  printTotal(unitTotalLabel() + text_rule::trimmed(groups.warehouse), groups.warehouseSums);
  groups.warehouseSums = {};
}

// A control break over rows that come grouped by warehouse and, within it, by index. The breaks
// are found first by comparing the row with the group state, then the old groups are closed, and
// only then does the state move on to the new row.
void indexLine() {
  const IndexSumsRow row = currentRow<IndexSumsRow>();
  LayoutGroups& groups = LayoutGroups::current();
  const bool newWarehouse = !groups.started || row.warehouse != groups.warehouse;
  // A new warehouse is a new index too, even when the code is the same: index A in warehouse 01
  // followed by A in 02 must give two index totals.
  const bool newIndex = newWarehouse || row.index != groups.index;
  // Inner group before outer, and both before the names below are replaced, since the totals print
  // the old names and the warehouse total needs the index's sums.
  if (groups.started && newIndex) closeIndexGroup(groups);
  if (groups.started && newWarehouse) closeWarehouseGroup(groups);
  if (newWarehouse) warehouseStart(row.warehouse);
  groups.started = true;
  groups.warehouse = row.warehouse;
  groups.index = row.index;
  const ReportPictures p = ReportPictures::current();
  // The first row of an index brings its heading line along, so the two are kept on one page.
  output::checkPage(newIndex ? 2 : 1);
  if (newIndex) {
    const int unit = sessionNumber("NUMJM", 1);
    const std::string& unitName = unit == 2 ? row.unit2 : unit == 3 ? row.unit3 : row.unit;
    std::string head = row.index + " " + unitName + " " + text_rule::trimmed(row.name) + " " +
                       text_rule::trimmed(row.secondName);
    // Trimming the whole line drops the blank left at its end when there is no second name.
    printLine(text_rule::trimmed(head));
  }
  std::string price = cards::pricesHidden() ? std::string() : pictured(row.price, p.price, p.priceWidth);
  if (sessionText("NZ") == "23") price += " " + xbase::formatDate(row.firstDate, "dd.mm.yy");
  printColumns(amountColumns(p, width()), amountValues(text(price), row.amounts, p));
  // Added after the closing above, so the row counts towards its own index and not the one before.
  groups.indexSums.add(row.amounts);
}

// --- 31 ---

ColumnLayout groupColumns(const ReportPictures& p) {
  // Not narrower than 14, the length of the column title: a setting of 10 gives 14, one of 20
  // stays 20.
  return ColumnLayout({{std::max(14, sessionNumber("DL_S", 15)), false},
                       {p.quantityWidth, true},
                       {p.valueWidth, true},
                       {p.quantityWidth, true},
                       {p.valueWidth, true}});
}

void groupPageHeader() {
  const ReportPictures p = ReportPictures::current();
  printPageHeader({"Obroty Magazynowe", pl("Sumy grupy indeksów"), ""},
                  {groupColumns(p)
                       .format({text(pl("Grupy Indeksów")), text(""), text(pl("Przychód(Il/War.)")), text(""),
                                text(pl("Rozchód(Il./War.)"))})
                       .joined()});
}

// The row arrives already summed, so there is no break to watch and no group state to keep. With a
// group length of 3 the index ABC123 prints as ABC; a length of 0 prints the index whole, and so
// does one longer than the text.
void groupLine() {
  const IndexGroupRow row = currentRow<IndexGroupRow>();
  const int length = sessionNumber("LEN_GR", 0);
  const std::string group = length > 0 ? row.index.substr(0, static_cast<std::size_t>(length)) : row.index;
  const ReportPictures p = ReportPictures::current();
  printColumns(groupColumns(p), amountValues(text(group), row.amounts, p));
}

// --- 32 ---

void indexWarehousePageHeader() {
  const ReportPictures p = ReportPictures::current();
  printPageHeader({"Obroty " + unitWord(), "Sumy Indeks", ""},
                  {amountColumns(p, width())
                       .format({text("Indeks          Mag."), text(pl("Ilość")), text(pl("Przychód")),
                                text(pl("Ilość")), text(pl("Rozchód"))})
                       .joined()});
}

// Here the index is the outer group and the warehouses are its lines. For rows A/01, A/02, B/01
// the total of A is printed when B arrives; the last index has no row after it and is left to
// closeIndexGroups.
void indexWarehouseLine() {
  const IndexWarehouseRow row = currentRow<IndexWarehouseRow>();
  LayoutGroups& groups = LayoutGroups::current();
  if (groups.started && row.index != groups.index) {
    printTotal("Razem Indeks " + text_rule::trimmed(groups.index), groups.indexSums);
    groups.indexSums = {};
  }
  groups.started = true;
  groups.index = row.index;
  const ReportPictures p = ReportPictures::current();
  printColumns(amountColumns(p, width()), amountValues(text(row.index + " " + row.warehouse), row.amounts, p));
  groups.indexSums.add(row.amounts);
}

// The state lives in the context and outlasts a printout. Without this reset the next report would
// begin by closing a group of the previous one.
Value resetGroups(xbase::Args&) {
  LayoutGroups::current().reset();
  return Value();
}

}  // namespace

// The last row has no successor to trigger its totals, so they are printed here, index first. A
// report without rows gets the grand total alone, which comes from the published totals and not
// from the group sums.
void closeIndexSums() {
  LayoutGroups& groups = LayoutGroups::current();
  if (groups.started) {
    closeIndexGroup(groups);
    closeWarehouseGroup(groups);
  }
  printTotal(pl("OGÓŁEM"), publishedTotals().amounts, '=');
}

// Closes both 31 and 32, told apart by the report number. Only 32 can have an index still open.
void closeIndexGroups() {
  LayoutGroups& groups = LayoutGroups::current();
  if (sessionText("NZ") == "32") {
    if (groups.started) printTotal("Razem Indeks " + text_rule::trimmed(groups.index), groups.indexSums);
    printTotal(pl("OGÓŁEM"), publishedTotals().amounts, '=');
    return;
  }
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = groupColumns(p);
  printRule('=', 3, layout.width() - 3);
  printColumns(layout, amountValues(text(pl("OGÓŁEM:")), publishedTotals().amounts, p));
}

// The suffix is the report number. 22 and 23 share their functions, which look the number up while
// running; 31 has no set-up hook here because its lines keep no group state.
void registerIndexSumsLayouts(xbase::FunctionTable& table) {
  using xbase::Reach;
  for (const char* suffix : {"22", "23"}) {
    table.add(std::string("WGLO") + suffix, resetGroups, Reach::Program);
    table.add(std::string("WNAG") + suffix, layoutHook<indexPageHeader>, Reach::Program);
    table.add(std::string("WLIN") + suffix, layoutHook<indexLine>, Reach::Program);
  }
  table.add("WNAG31", layoutHook<groupPageHeader>, Reach::Program);
  table.add("WLIN31", layoutHook<groupLine>, Reach::Program);
  table.add("WGLO32", resetGroups, Reach::Program);
  table.add("WNAG32", layoutHook<indexWarehousePageHeader>, Reach::Program);
  table.add("WLIN32", layoutHook<indexWarehouseLine>, Reach::Program);
}

}  // namespace gm::reports
