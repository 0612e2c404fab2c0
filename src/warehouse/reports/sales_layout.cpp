// Layouts of the sales reports: 71 (per WZ document, with warehouse
// totals) and 73, 75 (per contractor or receiver). The result is sales -
// cost, the margin (sales - cost) / sales x 100 and the mark-up (sales -
// cost) / cost x 100, 0 for a zero divisor.
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/reports/current_row.h"
#include "warehouse/reports/layout_groups.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using output::ColumnLayout;
using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

std::string discountSuffix() { return ReportChoices::current().withDiscount ? " z rabatem" : ""; }

// A per-cent as the sales reports print it.
std::string perCent(double numerator, double divisor) {
  // For sales of 200 and cost of 150 the margin is 50 / 200 x 100 = 25 and the mark-up 50 / 150 x
  // 100 = 33.33.
  const double value = divisor == 0 ? 0 : numerator / divisor * 100;
  // Both pictures are seven characters wide. 9999.99 and -999.99 are the largest values that fit
  // with two decimals; beyond them, as with 12500, the decimals are given up to keep the column
  // width.
  const char* picture = value > 9999.99 || value < -999.99 ? "@E 9999999" : "@E 9999.99";
  return xbase::transform(Value(value), picture).value_or("");
}

// Sales, cost, result, margin and mark-up cells.
xbase::ValueList resultCells(double sales, double cost, const ReportPictures& p, bool hidden) {
  // The order matches the five right-aligned columns of both layouts below. The hidden flag acts
  // on the three amounts only, not on the per-cents.
  return {valueCell(sales, p, hidden), valueCell(cost, p, hidden), valueCell(sales - cost, p, hidden),
          text(perCent(sales - cost, sales)), text(perCent(sales - cost, cost))};
}

// --- 71 ---

ColumnLayout documentColumns(const ReportPictures& p) {
  const int contractor = sessionNumber("DL_O", 15);
  // Heading, lines and totals of report 71 all use these eleven columns, so each must supply
  // eleven cells in this order to stay aligned.
  return ColumnLayout({{10, false},
                       {8, false},
                       {contractor, false},
                       {sessionNumber("DL_FAK", 14), false},
                       {p.valueWidth, true},
                       {p.valueWidth, true},
                       {p.valueWidth, true},
                       {7, true},
                       {7, true},
                       {15, false},
                       {p.valueWidth, true}});
}

// RAZ71: a rule from column 5 and the total line.
void documentTotal(const std::string& label, double sales, double cost, double invoiceValue) {
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = documentColumns(p);
  const bool hidden = cards::pricesHidden();
  // Checked before the rule is printed, so that a page change comes ahead of the rule and does not
  // part it from its total.
  output::checkPage(3);
  printRule('-', 5, layout.width() - 5);
  xbase::ValueList values{text(label), text(""), text(""), text("")};
  for (Value& cell : resultCells(sales, cost, p, hidden)) values.push_back(std::move(cell));
  // An empty cell for the receiver keeps the invoice value in the last column.
  values.push_back(text(""));
  values.push_back(valueCell(invoiceValue, p, hidden));
  printColumns(layout, values);
}

void documentHeading(const std::string& warehouse) {
  printLine(warehouseHeading("", warehouse, false));
  printLine(std::string(40, '-'));
}

// Takes the warehouse of the first row, so documentLine sees no change there and prints no empty
// total. The work table must stand at its first row when this runs.
void documentSetUp() {
  LayoutGroups& groups = LayoutGroups::current();
  groups.reset();
  groups.warehouse = currentRow<SalesDocumentRow>().warehouse;
}

void documentPageHeader() {
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = documentColumns(p);
  printPageHeader({pl("Raport sprzedaży w/g dokumentów WZ"), "bez podatku" + discountSuffix(), ""},
                  {layout
                       .format({text(""), text(""), text(""), text(""), text(pl("   Wartość ")), text(" w/g ceny"),
                                text("Wynik"), text("   %"), text(""), text(""), text("Wart.")})
                       .joined(),
                   layout
                       .format({text("Nr Dok."), text("Data"), text("Kontrahent"), text("Nr faktury"),
                                text(pl("sprzedaży")), text("kartot."), text("brutto"), text(pl(" %marży")),
                                text("narzutu"), text("Odbiorca"), text("faktury")})
                       .joined()});
  // Uses the group's warehouse and not the row's, so a page started while a closing total prints
  // still names the warehouse being closed.
  documentHeading(LayoutGroups::current().warehouse);
}

// Prints the total first and then clears the sums. The warehouse name is left for the caller to
// change.
void closeDocumentWarehouse(LayoutGroups& groups) {
  documentTotal("Razem " + text_rule::trimmed(groups.warehouse) + ":", groups.sales, groups.cost,
                groups.invoiceValue);
  groups.sales = groups.cost = groups.invoiceValue = 0;
}

void documentLine() {
  const SalesDocumentRow row = currentRow<SalesDocumentRow>();
  LayoutGroups& groups = LayoutGroups::current();
  // A change of warehouse closes the group before, so the rows must come grouped by warehouse; one
  // that came back later would get a second total. With rows A 100, A 50 and B 30, the B row first
  // prints 150 for A, and the sums then restart at 30.
  if (row.warehouse != groups.warehouse) {
    closeDocumentWarehouse(groups);
    groups.warehouse = row.warehouse;
    output::checkPage(3);
    documentHeading(row.warehouse);
  }
  const ReportPictures p = ReportPictures::current();
  const bool hidden = cards::pricesHidden();
  xbase::ValueList values{text(row.number), text(xbase::formatDate(row.date, "dd.mm.yy")), text(row.contractor),
                          text(row.invoice)};
  for (Value& cell : resultCells(row.sales, row.cost, p, hidden)) values.push_back(std::move(cell));
  values.push_back(text(row.receiver));
  values.push_back(valueCell(row.invoiceValue, p, hidden));
  printColumns(documentColumns(p), values);
  // Added after the group check, so a row counts towards its own warehouse and not the one just
  // closed.
  groups.sales += row.sales;
  groups.cost += row.cost;
  groups.invoiceValue += row.invoiceValue;
}

void documentScreenHeader() {
  // The 2 agrees with documentScreenLine, which draws each document on row and row + 1.
  output::ReportVariables::setNumber("AILL", 2);
  const ReportPictures p = ReportPictures::forOutput(true);
  const ReportTotals totals = publishedTotals();
  // In the sales reports the issue total holds the sales and the receipt total the cost.
  const double sales = totals.amounts.issueValue;
  const double cost = totals.amounts.receiptValue;
  std::string bottom = pl("Ogółem:");
  if (!cards::pricesHidden())
    bottom += pictured(sales, p.value, p.valueWidth) + " " + pictured(cost, p.value, p.valueWidth) + " " +
              pictured(sales - cost, p.value, p.valueWidth);
  bottom += " " + perCent(sales - cost, sales);
  drawScreenHeader(pl("Raport sprzedaży w/g dok.WZ") + discountSuffix(),
                   {"Mag.   Nr dok. Data     Kontrahent      Nr faktury",
                    pl("Wartość w/g ceny:  sprzedaży      kartot.       brutto  %marży")},
                   bottom);
}

// Draws a document on two screen rows: its identity on the first and its amounts and per-cents on
// the second.
void documentScreenLine(int row) {
  const SalesDocumentRow r = currentRow<SalesDocumentRow>();
  const ReportPictures p = ReportPictures::forOutput(true);
  const bool hidden = cards::pricesHidden();
  // The contractor is cut to 15 characters, the space the screen heading leaves before the invoice
  // number.
  drawScreenLine(row, r.warehouse + " " + r.number + " " + xbase::formatDate(r.date, "dd.mm.yy") + " " +
                          r.contractor.substr(0, 15) + " " + r.invoice);
  // The per-cent columns are 8 wide, for the seven characters of perCent and the "%" added to
  // them.
  const ColumnLayout layout({{17, false}, {p.valueWidth, true}, {p.valueWidth, true}, {p.valueWidth, true},
                             {8, true}, {8, true}});
  drawScreenLine(row + 1, layout
                              .format({text(""), valueCell(r.sales, p, hidden), valueCell(r.cost, p, hidden),
                                       valueCell(r.sales - r.cost, p, hidden),
                                       text(perCent(r.sales - r.cost, r.sales) + "%"),
                                       text(perCent(r.sales - r.cost, r.cost) + "%")})
                              .joined());
}

// --- 73, 75 ---

ColumnLayout partyColumns(const ReportPictures& p) {
  // Shared by printing and screen; only the width of the amounts changes with the pictures passed
  // in. The first cell is the party and the other five come from resultCells.
  return ColumnLayout({{15, false}, {p.valueWidth, true}, {p.valueWidth, true}, {p.valueWidth, true}, {7, true},
                       {7, true}});
}

// Reports 73 and 75 share their layout functions, and this test of NZ picks the wording.
bool byReceiver() { return sessionText("NZ") == "75"; }

void partyPageHeader() {
  const int ordering = ReportChoices::current().ordering;
  std::string third = byReceiver() ? pl("wg odbiorców") : pl("wg kontrahentów");
  third += " bez podatku" + discountSuffix();
  // Orderings 2 and 3 replace the whole line, including the tax and discount wording; other values
  // keep the text by party.
  if (ordering == 2) third = pl("wg wyniku brutto malejąco");
  if (ordering == 3) third = pl("wg marży malejąco");
  const ColumnLayout layout = partyColumns(ReportPictures::current());
  printPageHeader({pl("Raport sprzedaży z dokumentów WZ"), third, ""},
                  {layout
                       .format({text(byReceiver() ? "Odbiorca" : "Kontrahent"), text(pl("sprzedaży")),
                                text("kartot."), text("brutto"), text(pl("%marży")), text("narzutu")})
                       .joined()});
}

// Keeps no running sums, unlike documentLine: closeSales takes the totals of these reports from
// the published values.
void partyLine() {
  const SalesPartyRow row = currentRow<SalesPartyRow>();
  const ReportPictures p = ReportPictures::current();
  xbase::ValueList values{text(row.party)};
  for (Value& cell : resultCells(row.sales, row.cost, p, cards::pricesHidden())) values.push_back(std::move(cell));
  printColumns(partyColumns(p), values);
}

void partyScreenHeader() {
  const ReportPictures p = ReportPictures::forOutput(true);
  const ReportTotals totals = publishedTotals();
  std::string bottom = pl("Ogółem:");
  if (!cards::pricesHidden())
    bottom += pictured(totals.amounts.issueValue, p.value, p.valueWidth) + " " +
              pictured(totals.amounts.receiptValue, p.value, p.valueWidth);
  drawScreenHeader(pl("Raport sprzedaży z dok.WZ wg ") + (byReceiver() ? pl("odbiorców") : pl("kontrahentów")) +
                       discountSuffix(),
                   {partyColumns(p)
                        .format({text(byReceiver() ? "Odbiorca" : "Kontrahent"), text(pl("sprzedaży")),
                                 text("kartot."), text("brutto"), text(pl("%marży")), text("narzutu")})
                        .joined()},
                   bottom);
}

void partyScreenLine(int row) {
  const SalesPartyRow r = currentRow<SalesPartyRow>();
  // The screen uses its own pictures here and in partyScreenHeader, so that the amounts stand
  // under their headings.
  const ReportPictures p = ReportPictures::forOutput(true);
  xbase::ValueList values{text(r.party)};
  for (Value& cell : resultCells(r.sales, r.cost, p, cards::pricesHidden())) values.push_back(std::move(cell));
  drawScreenLine(row, partyColumns(p).format(values).joined());
}

}  // namespace

// Prints the last totals after the final row, so it needs the totals runReport published and, for
// report 71, the group sums documentLine has collected.
void closeSales() {
  const ReportTotals totals = publishedTotals();
  const double sales = totals.amounts.issueValue;
  const double cost = totals.amounts.receiptValue;
  if (sessionText("NZ") == "71") {
    LayoutGroups& groups = LayoutGroups::current();
    // No row follows to show a change of warehouse, so the last group is closed here. This clears
    // the group sums, and the grand total below comes from the published totals instead.
    closeDocumentWarehouse(groups);
    // For report 71 the further total is the sum of the invoice values.
    documentTotal("Razem:", sales, cost, totals.further);
    return;
  }
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = partyColumns(p);
  printRule('-', 10, layout.width() - 10);
  xbase::ValueList values{text("   Razem:")};
  for (Value& cell : resultCells(sales, cost, p, cards::pricesHidden())) values.push_back(std::move(cell));
  printColumns(layout, values);
}

// Only report 71 has a WGLO hook, since it alone keeps group sums that need setting up.
void registerSalesLayouts(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("WGLO71", layoutHook<documentSetUp>, Reach::Program);
  table.add("WNAG71", layoutHook<documentPageHeader>, Reach::Program);
  table.add("WLIN71", layoutHook<documentLine>, Reach::Program);
  table.add("ENAG71", layoutHook<documentScreenHeader>, Reach::Program);
  table.add("ELIN71", rowLayoutHook<documentScreenLine>, Reach::Program);
  // Both numbers get the same functions, which tell the reports apart through byReceiver().
  for (const char* suffix : {"73", "75"}) {
    table.add(std::string("WNAG") + suffix, layoutHook<partyPageHeader>, Reach::Program);
    table.add(std::string("WLIN") + suffix, layoutHook<partyLine>, Reach::Program);
    table.add(std::string("ENAG") + suffix, layoutHook<partyScreenHeader>, Reach::Program);
    table.add(std::string("ELIN") + suffix, rowLayoutHook<partyScreenLine>, Reach::Program);
  }
}

}  // namespace gm::reports
