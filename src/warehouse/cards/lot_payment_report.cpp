/*
 * Builds and prints the list of lots with overdue payments. startPaymentReport gathers the lots'
 * rows, has overduePayments filter and sort them, and stores the result in a work table; the
 * registered hooks then read its current record and write the printed or screen lines. Start and
 * hooks share one PaymentReport held by the context. After endPaymentReport the row hooks find no
 * table and write nothing.
 */
#include "warehouse/cards/lot_payment_report.h"

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/shown_date.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/lot_payments.h"
#include "warehouse/cards/lots_report_currency.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/work_table.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using xbase::Args;
using xbase::Value;

constexpr int kWorkArea = 502;
constexpr std::size_t kInvoiceWidth = 14, kIndexWidth = 20;

// Hooks receive nothing but their arguments, so what they need from the start of the report is
// left here between calls.
struct PaymentReport {
  explicit PaymentReport(xbase::Context&) {}
  std::unique_ptr<WorkTable> rows;
  int days = 90;
  std::string description, invoice;  // the invoice whose lines were printed last
};

PaymentReport& report() { return xbase::context().extension<PaymentReport>(); }

// A row of the work table as the hooks read it.
struct WorkRow {
  std::string warehouse, index, invoice, kind, number, settled;
  double price = 0, quantity = 0;
  xbase::Date term;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("SWW", r.index); f("NRFAKTURY", r.invoice); f("RODZDOK", r.kind);
    f("NRDOK", r.number); f("ROZLICZ", r.settled); f("CENAZA", r.price); f("ILOSC", r.quantity); f("TERMIN", r.term);
  }
};

// The names must match those in WorkRow::fields, which reads and writes the record by name. The
// price is stored with two decimals and the quantity with four, and lotValue multiplies these
// stored figures.
std::vector<catalogue::FieldPattern> workFields() {
  return {catalogue::charField("MAGAZYN", 3),  catalogue::charField("SWW", static_cast<int>(kIndexWidth)),
          catalogue::charField("NRFAKTURY", static_cast<int>(kInvoiceWidth)), catalogue::charField("RODZDOK", 2),
          catalogue::charField("NRDOK", 14),   catalogue::numField("CENAZA", 17, 2),
          catalogue::dateField("TERMIN"),      catalogue::numField("ILOSC", 17, 4),
          catalogue::charField("ROZLICZ", 3)};
}

// Gives nothing before the start, after the end and past the last record, so the row hooks need no
// checks of their own for these cases.
std::optional<WorkRow> currentRow() {
  PaymentReport& r = report();
  if (!r.rows || !r.rows->valid() || r.rows->table().eof()) return std::nullopt;
  return catalogue::RecordMap<WorkRow>(r.rows->table().layout()).read(r.rows->table());
}

// Days from the term to today, positive once the term has passed: a term ten days ago gives 10,
// right-aligned in six places. A missing term gives six blanks, which keeps the later columns in
// place.
std::string delay(const WorkRow& row) {
  return row.term.empty() ? std::string(6, ' ')
                          : xbase::formatNumber(xbase::today().julian() - row.term.julian(), 6, 0);
}

// The lot's value in the report currency.
double lotValue(const WorkRow& row) { return row.quantity * row.price * lotReportCurrency().rate; }

std::string title() {
  return polish("Kartoteka Magazynowa: Zaległości powyżej ") + std::to_string(report().days) + " dni";
}

// The width is taken from a blank date, so the column follows the session's date format; the extra
// place is the gap to the next column.
std::string paymentTermHeading() { return padded(polish("Ter.pł"), xbase::blankDate().size() + 1); }

std::string headingLine() {
  return padded("Nr dostawy", kInvoiceWidth + 1) + padded("Nr dok", 18) + paymentTermHeading() + polish("Zwłoka ") +
         padded("Indeks", kIndexWidth + 1) + polish("Ilość") + "  " + polish("Wartość") + " Rozliczone";
}

Value printedHeader(Args&) {
  const std::string heading = headingLine();
  output::writeStandardHeader(static_cast<int>(std::max<std::size_t>(heading.size(), 80)),
                              {title(), report().description, ""});
  // The rule is at least 80 characters long, and longer when the heading is, matching the width
  // given to the standard header.
  output::writeLines({heading, std::string(std::max<std::size_t>(heading.size(), 80), '-')});
  // Forgetting the invoice makes the next row composed after a header open with its invoice line
  // again. It also clears what an earlier run left, since startPaymentReport does not reset it.
  report().invoice.clear();
  return Value();
}

// The invoice's line when it opens a new one, then the lot's.
Value printedRow(Args&) {
  const std::optional<WorkRow> row = currentRow();
  if (!row) return Value();
  std::vector<std::string> lines;
  // Comparing with just the previous row is enough because overduePayments sorted the rows by
  // invoice; in another order the same invoice line would appear several times.
  if (report().invoice != row->invoice)
    lines.push_back(padded(row->invoice, kInvoiceWidth) + " " + padded(row->kind + " " + row->number, 17) + " " +
                    xbase::shownDate(row->term) + " " + delay(*row) + " " + row->settled);
  report().invoice = row->invoice;
  // The indent is 48 plus the date width, which puts the index to the right of the invoice line's
  // last text, beginning at 41 plus that width.
  lines.push_back(std::string(kInvoiceWidth + 34 + xbase::blankDate().size(), ' ') + padded(row->index, kIndexWidth) + " " +
                  quantityText(row->quantity) + " " + unlessHidden(valueText(lotValue(*row))));
  // The invoice line and its first lot go through one page check, so they are written together or
  // not at all.
  if (output::checkPage(static_cast<int>(lines.size()) - 1)) output::writeLines(lines);
  return Value();
}

Value screenHeader(Args&) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return Value();
  const console::Attr attr = console->colors().standard;
  console->screen().write(3, 2, title(), attr);
  console->screen().write(3, 60, "Waluta: " + lotCurrencyName(), attr);
  // The titles go on the row just above the one in APOCZ: with 5 they stand on row 4.
  const int row = output::ReportVariables::number("APOCZ", 5) - 1;
  console->screen().write(row, 0,
                          padded(padded("Nr dostawy", kInvoiceWidth + 1) + paymentTermHeading() + polish("Zwłoka ") +
                                     padded("Indeks", kIndexWidth + 1) + polish("Wartość") + " Rozliczone",
                                 79),
                          attr);
  return Value();
}

Value screenRow(Args& a) {
  console::Console* console = console::currentConsole();
  const std::optional<WorkRow> row = currentRow();
  if (console == nullptr || !row) return Value();
  // Unlike the printout, the screen repeats the invoice on each lot's line and leaves out the
  // document and the quantity.
  const std::string line = padded(row->invoice, kInvoiceWidth) + " " + xbase::shownDate(row->term) + " " + delay(*row) + " " +
                           padded(row->index, kIndexWidth) + " " + unlessHidden(valueText(lotValue(*row))) + " " +
                           row->settled;
  console->screen().write(static_cast<int>(a[0].numOr(0)), 0, padded(line, 79), console->colors().standard);
  return Value();
}

}  // namespace

std::unique_ptr<screen::FormField> overdueDaysField(xbase::Value& days, int row) {
  const std::string prompt = polish("Il. dni zaleglości  :");
  // The field edits the caller's `days` in place, so that value must outlive the field; the
  // picture allows four digits.
  auto field = std::make_unique<screen::FormField>(std::make_unique<console::Get>(
      row, 0, console::bindTo(days), "KMP_DNI", "9999"));
  field->prompt = prompt;
  return field;
}

bool startPaymentReport(table::Table& lots, int days, const std::string& description) {
  PaymentReport& r = report();
  r.days = days;
  r.description = description;
  std::vector<PaymentRow> rows;
  {
    const catalogue::RecordMap<Lot> map(lots.layout());
    // The lots are read to the end before the work table is opened. paymentRowOf uses other tables
    // on the way, but puts the current work area back each time.
    for (lots.first(); !lots.eof(); lots.skip(1)) rows.push_back(paymentRowOf(map.read(lots)));
  }
  rows = overduePayments(std::move(rows), xbase::today(), days);
  // The new table is built before the assignment releases an older one, so an earlier run must be
  // closed with endPaymentReport first.
  r.rows = std::make_unique<WorkTable>(kWorkArea, "FEZAL", "FEZAL.DBF", workFields());
  if (!r.rows->validOrTold()) {
    // Dropping the unusable table leaves the state as it is when no report runs.
    r.rows.reset();
    return false;
  }
  table::Table& work = r.rows->table();
  const catalogue::RecordMap<WorkRow> map(work.layout());
  // The work table has no index here, so the order of appending is the order of printing.
  for (const PaymentRow& row : rows) {
    work.appendBlank();
    map.write(work, WorkRow{row.warehouse, row.index, row.invoice, row.kind, row.number, row.settled, row.price,
                            row.quantity, row.term});
  }
  work.flush();
  workAreas().select(kWorkArea);
  // Appending leaves the table on its last record; without this step the report would begin there.
  work.first();
  return true;
}

// Calling this with no report open does nothing.
void endPaymentReport() { report().rows.reset(); }

void registerLotPaymentReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("WNAGKMPZ", printedHeader, Reach::Program);
  table.add("WLINKMPZ", printedRow, Reach::Program);
  table.add("ENAGKMPZ", screenHeader, Reach::Program);
  table.add("ELINKMPZ", screenRow, Reach::Program);
}

}  // namespace gm::cards
