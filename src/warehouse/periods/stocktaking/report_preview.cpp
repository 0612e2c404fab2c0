// The stocktaking reports 1 to 4 on screen: as positions (suffix "IW",
// three rows a row: a rule, the book figures, the surplus or shortage) or
// as sums (suffix "1IW") over the work table ROBIW.DBF of the current
// directory - a line per warehouse, a rule line ("-") and the total line
// ("*") - filled from the filtered rows with the values the printed
// reports add (report_values.h). The work table is erased and the rows'
// report filter taken off when the report ends.
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/report_state.h"
#include "library/output/screen_preview.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/preview_support.h"
#include "warehouse/periods/stocktaking/report_support.h"
#include "warehouse/periods/stocktaking/report_work_table.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kSumsArea = 505;
constexpr const char* kSumsAlias = "ROBIW";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

// A line of ROBIW: a warehouse's values, the rule ("-") or the total ("*").
struct SumsLine {
  std::string warehouse;
  double bookValue = 0, countedValue = 0, surplusValue = 0, shortageValue = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    // buildSumsPreview writes and sumsLine reads through this one mapping, so a field renamed here
    // must also be renamed in the field list that creates the table.
    f("MAGAZYN", r.warehouse); f("CENAAKT", r.bookValue); f("WARTAKT", r.countedValue);
    f("SU2", r.surplusValue); f("SU3", r.shortageValue);
  }
};

SumsLine lineOf(const std::string& warehouse, const ReportValues& v) {
  return {warehouse, v.bookValue, v.countedValue, v.surplusValue, v.shortageValue};
}

// Reports 1 and 2 show both sides of a difference, 3 the surpluses alone, 4 the shortages alone.
bool showsSurplus() { return reportState().report != 4; }
bool showsShortage() { return reportState().report != 3; }

void write(int row, int col, std::string_view text) { writeOnScreen(row, col, text); }

// With prices hidden the text is empty, so the column stays blank while its heading remains.
std::string money(double v) { return cards::pricesHidden() ? std::string() : cards::valueText(v); }

const char* title() {
  static const char* titles[] = {"ZESTAWIENIE RÓŻNIC INWENTARYZACYJNYCH", "ROZLICZENIE INWENTARYZACJI",
                                 "ZESTAWIENIE NADWYŻEK INWENTARYZACYJNYCH",
                                 "ZESTAWIENIE NIEDOBORÓW INWENTARYZACYJNYCH"};
  return titles[std::clamp(reportState().report, 1, 4) - 1];
}

// The report's title in the header rows; with `framed` the frame of rows
// 3 to 23 around the rows.
void titled(bool framed) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  screen::drawHeader(*console, polish(title()), "");
  if (framed)
    console->screen().box({3, 0, 23, console::Screen::kCols - 1}, console::kSingleFrame,
                          screen::roleAttr(screen::role::Normal));
}

void positionsHeader() {
  const int report = reportState().report;
  output::switchOffPreviewEntry(output::PreviewEntry::Search);
  output::switchOffPreviewEntry(output::PreviewEntry::Group);
  // The last row is top + lines * records - 1: 6 + 3 * 5 - 1 = 20, and 5 + 3 * 6 - 1 = 22. Reports
  // 3 and 4 start a row lower because their difference heading takes row 5.
  if (report >= 3) setPreviewRows(6, 3, 5, 20);
  else setPreviewRows(5, 3, 6, 22);
  titled(true);
  write(4, 2, "MAG.");
  write(4, 12, "INDEKS ");
  if (documents::textValue("MKCKMCENA") != "R" && !cards::pricesHidden())
    write(4, 13 + indexWidth(), "         CENA    ");
  write(4, 42, polish("           ILOŚĆ "));
  write(4, 61, polish("         WARTOŚĆ "));
  // Reports 1 and 2 may show a surplus on one record and a shortage on the next, so there
  // positionLine names the kind itself.
  if (report < 3) return;
  write(5, 5, polish(report == 3 ? "     N A D W Y Ż K A" : "     N I E D O B Ó R"));
  write(5, 42, polish("           ILOŚĆ "));
  write(5, 61, polish("         WARTOŚĆ "));
}

// Fills three screen rows from the current record: the rule at row, the book figures below it, the
// difference below those. With row 5 these are rows 5, 6 and 7, and the next record belongs at 8.
void positionLine(int row) {
  const ReportLine line = currentReportLine();
  const ReportValues v = valuesOf(line);
  write(row, 2, std::string(76, '-'));
  write(row + 1, 2, line.warehouse);
  write(row + 1, 12, line.index);
  if (documents::textValue("MKCKMCENA") != "R" && !cards::pricesHidden())
    write(row + 1, 13 + indexWidth(), cards::priceText(line.row.price));
  write(row + 1, 45, cards::quantityText(v.book));
  write(row + 1, 64, money(v.bookValue));
  const int report = reportState().report;
  // A difference counts here only if it is above zero and the report shows its side; with neither,
  // the third row is left unwritten.
  const bool surplus = v.surplus > 0 && showsSurplus();
  const bool shortage = v.shortage > 0 && showsShortage();
  if (!surplus && !shortage) return;
  if (report < 3) write(row + 2, 2, polish(surplus ? "     N A D W Y Ż K A" : "     N I E D O B Ó R"));
  write(row + 2, 45, cards::quantityText(surplus ? v.surplus : v.shortage));
  write(row + 2, 64, money(surplus ? v.surplusValue : v.shortageValue));
}

void sumsHeader() {
  output::switchOffPreviewEntry(output::PreviewEntry::Search);
  output::switchOffPreviewEntry(output::PreviewEntry::Group);
  titled(false);
  write(4, 2, "MAG.");
  write(4, 17, "WART.WG KARTOT.");
  write(4, 32, "WART.FAKTYCZNA");
  if (showsSurplus()) write(4, 47, polish("       NADWYŻKI"));
  if (showsShortage()) write(4, 62, "      NIEDOBORY");
}

void sumsLine(int row) {
  table::Table* t = areas().currentTable();
  if (t == nullptr || !t->valid()) return;
  const SumsLine line = catalogue::RecordMap<SumsLine>(t->layout()).read(*t);
  const std::string mark = catalogue::trimmed(line.warehouse);
  // The empty test is needed because find_first_not_of gives npos for an empty text too, and a
  // blank warehouse would otherwise be drawn as a rule.
  if (!mark.empty() && mark.find_first_not_of('-') == std::string::npos) {
    write(row, 2, std::string(76, '-'));
    return;
  }
  write(row, 2, !mark.empty() && mark.find_first_not_of('*') == std::string::npos ? "RAZEM" : line.warehouse);
  write(row, 17, money(line.bookValue));
  write(row, 32, money(line.countedValue));
  if (showsSurplus()) write(row, 47, money(line.surplusValue));
  if (showsShortage()) write(row, 62, money(line.shortageValue));
}

}  // namespace

// Sums the filtered rows by warehouse in one pass, closing a group when the warehouse changes. The
// rows must therefore come ordered by warehouse, or one warehouse would get several lines. For
// rows of 001, 001 and 002 the table gets 001, 002, the rule and the total. The rows are left at
// their end; false means the work table could not be opened.
bool buildSumsPreview(table::Table& rows) {
  using catalogue::charField;
  using catalogue::numField;
  write(24, 1, polish("PROSZĘ CZEKAĆ   "));
  const int warehouseWidth = static_cast<int>(documents::numberValue("DL_MG", 3));
  const int quantityDecimals = static_cast<int>(documents::numberValue("A_ROU1", 3));
  table::Table* opened = openReportWorkTable(
      kSumsArea, kSumsAlias, "ROBIW.DBF",
      {charField("MAGAZYN", warehouseWidth), charField("SWW", static_cast<int>(documents::numberValue("DL_S", 20))),
       numField("STANAKT", 13, quantityDecimals), numField("CENAAKT", 17, 2), numField("WARTAKT", 17, 2),
       numField("STANFAKT", 13, quantityDecimals), numField("SU2", 17, 2), numField("SU3", 17, 2)});
  if (opened == nullptr) return false;
  table::Table& work = *opened;
  const catalogue::RecordMap<SumsLine> map(work.layout());
  const auto append = [&](const SumsLine& line) {
    work.appendBlank();
    map.write(work, line);
  };
  std::string warehouse;
  ReportValues group, total;
  for (rows.first(); !rows.eof(); rows.next()) {
    const ReportLine line = currentReportLine();
    // An empty warehouse means that no row has been read yet, so no group is closed before the
    // first row.
    if (line.warehouse != warehouse && !warehouse.empty()) {
      append(lineOf(warehouse, group));
      total += group;
      group = {};
    }
    warehouse = line.warehouse;
    group += valuesOf(line);
  }
  // No change of warehouse follows the last group, so it is closed here; with no rows there is
  // none to close.
  if (!warehouse.empty()) {
    append(lineOf(warehouse, group));
    total += group;
  }
  // The marks fill the field's width, as --- and *** for width 3, since sumsLine knows these lines
  // by their text.
  append(lineOf(std::string(static_cast<std::size_t>(warehouseWidth), '-'), {}));
  append(lineOf(std::string(static_cast<std::size_t>(warehouseWidth), '*'), total));
  work.flush();
  // sumsLine reads the selected table, so the work table must be the current one, at its first
  // record, when the preview begins.
  areas().select(kSumsArea);
  work.first();
  write(24, 1, std::string(20, ' '));
  return true;
}

// Runs after the output and also from cancel in report_start.cpp, where the work table may not
// have been opened.
void endStocktakingReport() {
  eraseReportWorkTable(kSumsArea, kSumsAlias);
  // Both tables are cleared, not just the one in use, so no filter remains whichever of them the
  // report read; a table that is not open is skipped.
  for (const int rowsTable : {kCountRowsTable, kLotCountRowsTable})
    if (table::Table* rows = catalogue::openedTable(rowsTable)) rows->setFilter("");
  // buildSumsPreview left the work table's area selected, so the selection goes back to the rows
  // of the report.
  if (table::Table* rows = catalogue::openedTable(reportState().perLot ? kLotCountRowsTable : kCountRowsTable))
    areas().select(rows->area());
}

void registerPreviewHooks(xbase::FunctionTable& table) {
  table.add("ENAGIW", layoutHook<positionsHeader>, xbase::Reach::Program);
  table.add("ELINIW", rowHook<positionLine>, xbase::Reach::Program);
  table.add("ENAG1IW", layoutHook<sumsHeader>, xbase::Reach::Program);
  table.add("ELIN1IW", rowHook<sumsLine>, xbase::Reach::Program);
}

}  // namespace gm::stocktaking
