// Layouts of the sums per warehouse: 11, 21 (with the gross issue value)
// and 41 (the totals alone, on the first page).
#include "warehouse/reports/report_layouts.h"

#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/reports/current_row.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_rows.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using output::Column;
using output::ColumnLayout;
using xbase::Value;

// Asked anew at each use rather than kept: the columns, the row cells and both heading rows each
// call it, so five or six of each come out together. A change to one of them needs the same change
// in the others.
bool gross() { return sessionText("NZ") == "21"; }

// The heading column takes DL_JM plus 21 characters, or plus 41 when MEMJO is set: a DL_JM of 6
// gives 27 or 47. Rows, page heading and closing totals all build their layout here, which keeps
// them under one another.
ColumnLayout printedColumns(const ReportPictures& p) {
  const int first = sessionNumber("DL_JM", 6) + (sessionFlag("MEMJO") ? 41 : 21);
  std::vector<Column> columns{{first, false},
                              {p.quantityWidth, true},
                              {p.valueWidth, true},
                              {p.quantityWidth, true},
                              {p.valueWidth, true}};
  if (gross()) columns.push_back({p.valueWidth, true});
  return ColumnLayout(columns);
}

// Cells in the order of printedColumns, used for a warehouse's row and for the closing totals
// alike. The hidden flag goes to the value cells and not to the quantities, so quantities stay
// printed when prices are hidden. The gross value is ignored in layout 11.
xbase::ValueList numbers(const std::string& label, const Amounts& a, double grossValue, const ReportPictures& p) {
  const bool hidden = cards::pricesHidden();
  xbase::ValueList values{text(label), quantityCell(a.receiptQuantity, p), valueCell(a.receiptValue, p, hidden),
                          quantityCell(a.issueQuantity, p), valueCell(a.issueValue, p, hidden)};
  if (gross()) values.push_back(valueCell(grossValue, p, hidden));
  return values;
}

// Both heading rows pass through the layout of the data rows. The empty texts hold the places of
// columns without a word of their own: "Przychód" stands over the receipt quantity and leaves the
// receipt value's place blank above "Wartość".
void pageHeader() {
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = printedColumns(p);
  // The two leading blanks bring "Sklep" to the seven characters of "Magazyn", so the title keeps
  // its length either way.
  const std::string unit = sessionText("F_WYR", "M") == "S" ? "  Sklep" : "Magazyn";
  xbase::ValueList first{text("Magazyn"), text(""), text(codepage::pl852("Przychód")), text(""),
                         text(codepage::pl852("Rozchód"))};
  xbase::ValueList second{text(""), text(codepage::pl852("Ilość")), text(codepage::pl852("Wartość")),
                          text(codepage::pl852("Ilość")), text(codepage::pl852("Wartość"))};
  if (gross()) {
    first.push_back(text(""));
    second.push_back(text(codepage::pl852("Wart.brutto")));
  }
  printPageHeader({"Obroty " + unitWord(), "Sumy " + unit, ""},
                  {layout.format(first).joined(), layout.format(second).joined()});
}

void line() {
  const WarehouseSumsRow row = currentRow<WarehouseSumsRow>();
  const ReportPictures p = ReportPictures::current();
  printColumns(printedColumns(p), numbers(warehouseHeading("", row.warehouse, false), row.amounts,
                                          row.grossIssueValue, p));
}

// Serves 11 and 21 alike: neither this header nor screenLine asks gross(), so the gross value
// appears on paper alone.
void screenHeader() {
  const ReportPictures p = ReportPictures::forOutput(true);
  const ReportTotals totals = publishedTotals();
  std::string bottom;
  // pictured() is not given the hidden flag as valueCell() is, so the check has to be made here;
  // with prices hidden the bottom text stays empty.
  if (!cards::pricesHidden())
    bottom = codepage::pl852("Ogółem:") + pictured(totals.amounts.receiptValue, p.value, p.valueWidth) + " " +
             pictured(totals.amounts.issueValue, p.value, p.valueWidth);
  drawScreenHeader(codepage::pl852("Przeglądanie obrotów - Sumy na Magazyn"),
                   {codepage::pl852("Mag. Nazwa                 Przychód:Ilość    Wartość  Rozchód:Ilość    Wartość")},
                   bottom);
}

void screenLine(int row) {
  const WarehouseSumsRow r = currentRow<WarehouseSumsRow>();
  const ReportPictures p = ReportPictures::forOutput(true);
  const bool hidden = cards::pricesHidden();
  // Warehouse code and name share a fixed room: with a DL_MG of 3 the name gets 33 and the whole
  // column 37 characters.
  const int nameWidth = 36 - sessionNumber("DL_MG", 3);
  std::string heading = warehouseHeading("", r.warehouse, false);
  // Pads a short heading with blanks and cuts a long one, so the numbers start at the same place
  // in each row.
  heading.resize(static_cast<std::size_t>(nameWidth + 4), ' ');
  const ColumnLayout layout({{nameWidth + 4, false}, {p.quantityWidth, true}, {p.valueWidth, true},
                             {p.quantityWidth, true}, {p.valueWidth, true}});
  drawScreenLine(row, layout
                          .format({text(heading), quantityCell(r.amounts.receiptQuantity, p),
                                   valueCell(r.amounts.receiptValue, p, hidden),
                                   quantityCell(r.amounts.issueQuantity, p),
                                   valueCell(r.amounts.issueValue, p, hidden)})
                          .joined());
}

// Prints its own page header, without column headings, and then the two value totals; quantities
// are left out. Hidden prices are masked inside valueCell, so both labels are printed in either
// case.
void totalsOnly() {
  const ReportPictures p = ReportPictures::current();
  const ReportTotals totals = publishedTotals();
  const bool hidden = cards::pricesHidden();
  printPageHeader({codepage::pl852("Ogółem obroty "), unitWord(), ""}, {});
  printLine(std::string(20, '='));
  printLine(codepage::pl852("Przychód:") + valueCell(totals.amounts.receiptValue, p, hidden).str());
  // The leading blank makes this label as long as "Przychód:", nine characters, so the two values
  // line up.
  printLine(codepage::pl852(" Rozchód:") + valueCell(totals.amounts.issueValue, p, hidden).str());
}

}  // namespace

void closeWarehouseSums() {
  const ReportPictures p = ReportPictures::current();
  const ColumnLayout layout = printedColumns(p);
  // The rule is drawn under the numbers and not under the headings: with a heading column of 27 it
  // starts at 28 and is layout.width() - 28 long.
  const int first = layout.columns()[0].width + 1;
  printRule('=', first, layout.width() - first);
  const ReportTotals totals = publishedTotals();
  // The further total travels as the gross value, so it is printed in layout 21 and dropped in 11.
  printColumns(layout, numbers(codepage::pl852("OGÓŁEM:"), totals.amounts, totals.further, p));
}

void registerWarehouseSumsLayouts(xbase::FunctionTable& table) {
  using xbase::Reach;
  // Both suffixes get the same four functions, WNAG11 and WNAG21 for instance both being
  // pageHeader; the difference is made when they run, by gross().
  for (const char* suffix : {"11", "21"}) {
    table.add(std::string("WNAG") + suffix, layoutHook<pageHeader>, Reach::Program);
    table.add(std::string("WLIN") + suffix, layoutHook<line>, Reach::Program);
    table.add(std::string("ENAG") + suffix, layoutHook<screenHeader>, Reach::Program);
    table.add(std::string("ELIN") + suffix, rowLayoutHook<screenLine>, Reach::Program);
  }
  table.add("WGLO41", layoutHook<totalsOnly>, Reach::Program);
  // The page header hook of 41 does nothing, because totalsOnly prints the header itself; a real
  // one here would print a second.
  table.add("WNAG41", [](xbase::Args&) { return Value(); }, Reach::Program);
}

}  // namespace gm::reports
