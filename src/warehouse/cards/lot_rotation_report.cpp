/*
 * Builds the rotation report in two stages and serves its layout. startRotationReport turns the
 * filtered lots into rows, merges or thins them, and copies them with product names into a work
 * table that it leaves selected on its first row. The registered hooks then format whatever row
 * that table stands on, for paper or for the screen. The table, limits and description sit in one
 * object per context, so the hooks depend on a successful start and find no row once
 * endRotationReport has dropped the table.
 */
#include "warehouse/cards/lot_rotation_report.h"

#include <map>

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/buttons.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/work_table.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

constexpr int kWorkArea = 502;
// These widths size the work table's fields as well as the columns of both layouts, so headings
// and rows move together when one changes. The name is stored at 80 characters but laid out at 40.
constexpr std::size_t kIndexWidth = 20, kNameWidth = 40, kDocumentWidth = 13;

// The work table of the report in hand and what its header says.
struct RotationReport {
  explicit RotationReport(xbase::Context&) {}
  std::unique_ptr<WorkTable> rows;
  RotationLimits limits;
  std::string description;
};

// The hooks receive no report argument, so this per-context object is how they reach the rows and
// the title's limits.
RotationReport& report() { return xbase::context().extension<RotationReport>(); }

// Pads on the left and returns longer text whole rather than cutting it: "Il.z dok." in a width of
// 12 gets three spaces before it.
std::string right(std::string_view text, std::size_t width) {
  return text.size() >= width ? std::string(text) : std::string(width - text.size(), ' ') + std::string(text);
}

// The field names must match those in WorkRow::fields, which is how values find their columns.
std::vector<catalogue::FieldPattern> workFields() {
  const int decimals = intValue("A_ROU1", 3);
  return {catalogue::charField("MAGAZYN", 3), catalogue::charField("SWW", static_cast<int>(kIndexWidth)),
          catalogue::charField("NAZWA", 80), catalogue::charField("DOKUMENT", static_cast<int>(kDocumentWidth)),
          catalogue::dateField("DATADOK"), catalogue::dateField("DATAP"), catalogue::dateField("DATAR"),
          catalogue::numField("ILOSC", 17, decimals), catalogue::numField("ILOZKM", 17, decimals),
          catalogue::numField("ILZKMP", 17, decimals)};
}

// A row of the work table as the hooks read it.
struct WorkRow {
  std::string warehouse, index, name, document;
  xbase::Date delivered, lastReceipt, lastIssue;
  double deliveredQuantity = 0, cardStock = 0, remainder = 0;
  // One field list serves reading and writing, because Self can be deduced as a const or a mutable
  // row.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("SWW", r.index); f("NAZWA", r.name); f("DOKUMENT", r.document);
    f("DATADOK", r.delivered); f("DATAP", r.lastReceipt); f("DATAR", r.lastIssue);
    f("ILOSC", r.deliveredQuantity); f("ILOZKM", r.cardStock); f("ILZKMP", r.remainder);
  }
};

std::optional<WorkRow> currentRow() {
  RotationReport& r = report();
  // No open report, an invalid table and a position past the last row all give none, and the row
  // hooks then write nothing.
  if (!r.rows || !r.rows->valid() || r.rows->table().eof()) return std::nullopt;
  return catalogue::RecordMap<WorkRow>(r.rows->table().layout()).read(r.rows->table());
}

// The rows of the filtered lots, each card's stock and positions read once.
std::vector<RotationRow> rotationRows(table::Table& lots, const RotationLimits& limits) {
  std::vector<RotationRow> rows;
  std::map<std::string, std::pair<double, std::vector<RotationPosition>>> cards;
  const catalogue::RecordMap<Lot> map(lots.layout());
  // Declared before the store, so it is destroyed after it: the caller's work area comes back once
  // the store has gone.
  const table::SavedAreaState kept(workAreas());
  CardStore store(false);
  for (lots.first(); !lots.eof(); lots.skip(1)) {
    const Lot lot = map.read(lots);
    auto found = cards.find(lot.warehouse + lot.index);
    // Only the first lot of a card loads its stock and positions; later lots of the same card
    // reuse them.
    if (found == cards.end()) {
      // A card that is not found counts with a stock of 0. Positions are asked for from
      // deliveredAfter on, so the last receipt and issue in the rows cannot be older than that
      // date.
      const auto card = store.findStockCard(lot.warehouse, lot.index);
      found = cards.emplace(lot.warehouse + lot.index,
                            std::pair{card ? card->record.stock : 0.0,
                                      approvedPositionsOf(lot.warehouse, lot.index, limits.deliveredAfter)})
                  .first;
    }
    if (auto row = rotationOf(lot, found->second.second, found->second.first, limits)) rows.push_back(std::move(*row));
  }
  return rows;
}

std::string namesOf(CardStore& store, const std::string& index) {
  const auto product = store.findProduct(index);
  // An index without a product gives an empty name, and its row is still reported.
  return product ? trimmed(product->record.name) + " " + trimmed(product->record.secondName) : std::string();
}

std::string title() {
  const RotationLimits& l = report().limits;
  return polish("Kartoteka Magazynowa: Rotacja wg obrotów ") +
         (l.untouchedOnly ? "dostawy wcale nierozchodowane" : "") +
         (l.mergeDocuments ? "    sumowane pozycje dokumentu" : "");
}

std::string subtitle() {
  const RotationLimits& l = report().limits;
  return "Dostawa po:" + xbase::shownDate(l.deliveredAfter) + "  Brak ruchu od: " + xbase::shownDate(l.idleFrom) + " do:" +
         xbase::shownDate(l.idleTo);
}

// Measured on a formatted zero, so the columns follow the session's quantity format instead of a
// fixed number.
std::size_t quantityWidth() { return quantityText(0).size(); }

std::vector<std::string> headingLines() {
  // The extra column is the space that separates quantities in the rows. The two lines returned
  // stand over the two lines printedRow writes.
  const std::size_t q = quantityWidth() + 1;
  return {"Mag " + padded("Indeks", kIndexWidth + 1) + padded("Nazwa", kNameWidth + 1) + "Data  ostat.   *",
          padded("Dokument", kDocumentWidth + 1) + padded("Dat.Dok.", xbase::blankDate().size() + 1) + right("Il.z dok.dostawy", q) +
              right(polish("Il.pozostała"), q) + right("Stan aktualny", q) + " przych." + "  rozch."};
}

// At least 80, and wider when a heading line is longer: a heading of 104 gives a header and a
// dashed rule of 104.
std::size_t printWidth() {
  std::size_t width = 80;
  for (const std::string& line : headingLines()) width = std::max(width, line.size());
  return width;
}

Value printedHeader(Args&) {
  output::writeStandardHeader(static_cast<int>(printWidth()), {title(), subtitle(), report().description});
  std::vector<std::string> lines = headingLines();
  lines.push_back(std::string(printWidth(), '-'));
  output::writeLines(lines);
  return Value();
}

Value printedRow(Args&) {
  const std::optional<WorkRow> row = currentRow();
  // The row is looked up first, so the page check is not run when there is nothing to print.
  if (!row || !output::checkPage(1)) return Value();
  output::writeLines({row->warehouse + " " + padded(row->index, kIndexWidth) + " " + padded(row->name, kNameWidth),
                      padded(row->document, kDocumentWidth) + " " + xbase::shownDate(row->delivered) + " " +
                          quantityText(row->deliveredQuantity) + " " + quantityText(row->remainder) + " " +
                          quantityText(row->cardStock) + " " + xbase::shownDate(row->lastReceipt) + " " +
                          xbase::shownDate(row->lastIssue)});
  return Value();
}

Value screenHeader(Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  const console::Attr attr = console->colors().standard;
  console->screen().write(3, 2, padded(title(), 76), attr);
  const std::size_t q = quantityWidth() + 1;
  // The heading goes on the line just above the list: with APOCZ at 5 it is written on row 4.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 0,
                          padded(padded("Indeks", kIndexWidth + 1) + padded("Dokument+mag", kDocumentWidth + 5) +
                                     padded("Dat.dok.", xbase::blankDate().size() + 1) + right("Il.z dok.", q) + right("Il.ze spec.", q),
                                 79),
                          attr);
  return Value();
}

Value screenRow(Args& a) {
  console::Console* console = console::currentConsole();
  const std::optional<WorkRow> row = currentRow();
  if (console == nullptr || !row) return Value();
  // The 13-wide document, a space, the 3-wide warehouse and a space fill the 18 columns that the
  // heading "Dokument+mag" is given.
  const std::string line = padded(row->index, kIndexWidth + 1) + padded(row->document, kDocumentWidth) + " " +
                           row->warehouse + " " + xbase::shownDate(row->delivered) + " " +
                           quantityText(row->deliveredQuantity) + " " + quantityText(row->remainder);
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(line, 79), console->colors().standard);
  return Value();
}

}  // namespace

RotationLimits RotationForm::limits(bool untouchedOnly) const {
  // A form value that is not a date becomes an empty date.
  const auto date = [](const Value& v) { return v.isDate() ? v.date() : xbase::Date(); };
  return {date(deliveredAfter), date(idleFrom), date(idleTo), merge.logicalOr(false), untouchedOnly};
}

std::vector<std::unique_ptr<screen::FormField>> rotationFields(RotationForm& form, int row) {
  std::vector<std::unique_ptr<screen::FormField>> fields;
  // `row` is captured by reference and advanced by each date field. Starting at 10, the dates
  // stand on rows 10 to 12 and the check box on 13. The fields are bound to the values inside
  // `form`, so it must outlive them.
  const auto date = [&](const char* name, const char* prompt, Value& value) {
    const std::string text = polish(prompt);
    fields.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        row++, 0, console::bindTo(value), name)));
    fields.back()->prompt = text;
  };
  date("KMP_DOSTPO", "Dostawa po   :", form.deliveredAfter);
  date("KMP_BRAKOD", "Brak ruchu od:", form.idleFrom);
  date("KMP_BRAKDO", "          do:", form.idleTo);
  fields.push_back(screen::makeCheckBox(console::bindTo(form.merge), row, 0));
  fields.back()->description = polish(" sumować dostawy z tego samego dokumentu");
  return fields;
}

bool startRotationReport(table::Table& lots, const RotationLimits& limits, const std::string& description) {
  RotationReport& r = report();
  r.limits = limits;
  r.description = description;
  // Merging needs the complete set of rows, so everything is computed before the work table is
  // created.
  const std::vector<RotationRow> rows = finishRotation(rotationRows(lots, limits), limits, intValue("A_ROU1", 3));
  r.rows = std::make_unique<WorkTable>(kWorkArea, "FEROT", "FEROT.DBF", workFields());
  if (!r.rows->validOrTold()) {
    // Dropping the table here makes currentRow answer none after a failed start.
    r.rows.reset();
    return false;
  }
  table::Table& work = r.rows->table();
  {
    // This inner scope ends before the work area is selected below; otherwise restoring the saved
    // area on return would undo that selection.
    const catalogue::RecordMap<WorkRow> map(work.layout());
    const table::SavedAreaState kept(workAreas());
    CardStore store(false);
    for (const RotationRow& row : rows) {
      work.appendBlank();
      // The values are matched by position, and WorkRow has the card's stock before the remainder
      // while RotationRow has them the other way round. Swapping the two would compile and
      // silently exchange the columns.
      map.write(work, WorkRow{row.warehouse, row.index, namesOf(store, row.index), row.document, row.delivered,
                              row.lastReceipt, row.lastIssue, row.deliveredQuantity, row.cardStock, row.remainder});
    }
    work.flush();
  }
  workAreas().select(kWorkArea);
  // Appending leaves the table on its last row, and the report has to start from the first.
  work.first();
  return true;
}

void endRotationReport() { report().rows.reset(); }

void registerLotRotationReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // The W names write to the printed report and the E names draw on the console.
  table.add("WNAGKMPR", printedHeader, Reach::Program);
  table.add("WLINKMPR", printedRow, Reach::Program);
  table.add("ENAGKMPR", screenHeader, Reach::Program);
  table.add("ELINKMPR", screenRow, Reach::Program);
}

}  // namespace gm::cards
