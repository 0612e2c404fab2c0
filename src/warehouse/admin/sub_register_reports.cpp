/*
 * Gives a per-customer register its print and preview blocks and the layout hooks that fill the
 * page or the screen. declareSubRegisterPrint puts the blocks into CZYM_DRUK and CZYM_PRZEG; when
 * run, they work on the table of the current work area with the customer held in R_KLIENT. The
 * hooks are registered under names ending in the register's suffix, the same suffix the blocks
 * hand to the output library. Headings and values go through one column placement, so they stay
 * aligned. Blocks and hooks refer to the SubRegister without copying it, so it must outlive them.
 */
#include "warehouse/admin/sub_register_reports.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/output/screen_preview.h"
#include "library/screen/dialog_form.h"
#include "platform/console/console.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/native_block.h"
#include "warehouse/admin/customer_sub_register.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using xbase::Args;
using xbase::Value;

// Both names are also spelled out inside kRangeFilter, so a rename has to be made there too.
constexpr const char* kFrom = "R_DATAOD";
constexpr const char* kTo = "R_DATADO";
// Constant text: the values are the register's and the dialog's variables.
constexpr const char* kCustomerFilter = "FIELD->KLIENT==R_KLIENT";
// Both ends belong to the range: a record dated on R_DATAOD or on R_DATADO passes.
constexpr const char* kRangeFilter = "FIELD->DATA>=R_DATAOD.AND.FIELD->DATA<=R_DATADO";

table::Table* current() { return cards::workAreas().currentTable(); }

// The lines of each record: the report's columns, and the second line's
// when the register has one.
std::vector<const std::vector<ReportColumn>*> recordLines(const SubRegister& r) {
  // The pointers lead into r itself, so the result may be used only while r exists.
  std::vector<const std::vector<ReportColumn>*> lines{&r.report};
  if (!r.reportSecondLine.empty()) lines.push_back(&r.reportSecondLine);
  return lines;
}

// A line's columns side by side, one blank apart.
std::vector<SubColumn> placedColumns(const std::vector<ReportColumn>& columns) {
  std::vector<SubColumn> placed;
  int col = 0;
  for (const ReportColumn& c : columns) {
    SubColumn column = c.column;
    // Any column position set in the register is replaced here. With widths 10 and 8 and a first
    // heading of 12 characters, the first column takes 0 to 11 and the second starts at 13.
    column.col = col;
    // The heading is measured after polish(), because that is the text headingsOf writes.
    column.width = std::max(column.width, static_cast<int>(polish(c.heading).size()));
    col += column.width + 1;
    placed.push_back(std::move(column));
  }
  return placed;
}

// A line of the current record in the columns.
std::string lineOf(const std::vector<ReportColumn>& columns) {
  table::Table* t = current();
  std::string text;
  if (t == nullptr) return text;
  for (const SubColumn& c : placedColumns(columns)) placeColumn(text, c, columnText(*t, c));
  return text;
}

std::string headingsOf(const std::vector<ReportColumn>& columns) {
  std::string text;
  const std::vector<SubColumn> placed = placedColumns(columns);
  // placedColumns returns one entry per column in the same order, so index i means the same column
  // in both vectors.
  for (std::size_t i = 0; i < placed.size(); ++i) placeColumn(text, placed[i], polish(columns[i].heading));
  return text;
}

std::string dateText(const char* name) {
  const Value* v = cards::sessionValue(name);
  return v != nullptr && v->isDate() ? xbase::formatDate(v->date(), xbase::context().settings.dateFormat) : "";
}

Value header(const SubRegister& r) {
  // The range variables are declared by askDateRange; where they are not found the subtitle stays
  // empty.
  const bool ranged = r.dateRange && cards::sessionValue(kFrom) != nullptr;
  const std::string range = ranged ? "od:" + dateText(kFrom) + " do:" + dateText(kTo) : "";
  const std::string note = r.reportNote != nullptr ? polish(r.reportNote) : "";
  std::vector<std::string> lines;
  std::size_t width = 0;
  for (const auto* columns : recordLines(r)) {
    lines.push_back(headingsOf(*columns));
    width = std::max(width, lines.back().size());
  }
  // The standard header needs the width of the widest heading line, so all headings are built
  // before anything is written.
  output::writeStandardHeader(static_cast<int>(width), {polish(r.reportTitle) + shownCustomer(), range, note});
  lines.push_back(std::string(width, '-'));
  output::writeLines(lines);
  return Value();
}

Value line(const SubRegister& r) {
  table::Table* t = current();
  const auto columns = recordLines(r);
  // Page room is asked for the whole record at once, two lines when the register has a second one.
  // At the end of the table the test stops before checkPage is reached.
  if (t == nullptr || t->eof() || !output::checkPage(static_cast<int>(columns.size()))) return Value();
  std::vector<std::string> lines;
  for (const auto* line : columns) lines.push_back(lineOf(*line));
  output::writeLines(lines);
  return Value();
}

void writeRow(int row, const std::string& text) {
  // Padding to one column short of the screen width wipes what a longer earlier text left in the
  // row; a longer text is cut there.
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, 0, catalogue::padded(text, console::Screen::kCols - 1).substr(0, console::Screen::kCols - 1),
                            console->colors().standard);
}

// " Zakres dat ": both dates today at first, the end not before the start;
// false after Esc.
bool askDateRange() {
  console::Console* console = console::currentConsole();
  // Without a console the answer is the same as after Esc, so nothing is printed.
  if (console == nullptr) return false;
  Value from(xbase::today()), to(xbase::today());
  screen::DialogForm form;
  form.text(from, 0, "Data Od:");
  // Equal dates pass, and so does a pair in which either value is not a date.
  form.text(to, 1, "     Do:").get->setValid([&from](console::Get& get) {
    const Value end = get.value();
    return !end.isDate() || !from.isDate() || end.date() >= from.date();
  });
  if (!form.read(*console, " Zakres dat ")) return false;
  xbase::MemvarStore& vars = xbase::context().memvars;
  // Declared only after the dialog is accepted, so Esc leaves no range behind. They belong to the
  // frame printCustomerRecords opened beforehand.
  vars.declarePrivate(kFrom, from);
  vars.declarePrivate(kTo, to);
  return true;
}

// The table's filter for a scope, given back at its end.
class FilterKept {
 public:
  // The old filter text is read before the new one replaces it; an empty text is put back like any
  // other.
  FilterKept(table::Table& t, const std::string& text) : table_(t), kept_(t.filterText()) { t.setFilter(text); }
  ~FilterKept() { table_.setFilter(kept_); }
  FilterKept(const FilterKept&) = delete;
  FilterKept& operator=(const FilterKept&) = delete;

 private:
  table::Table& table_;
  std::string kept_;
};

std::string printName(const SubRegister& r, std::span<Value> args) {
  // A non-empty text in the first argument wins over the register's default print name.
  const std::string given = args.empty() ? std::string() : std::string(args[0].strOr(""));
  return !given.empty() || r.printName == nullptr ? given : polish(r.printName);
}

void printCustomerRecords(const SubRegister& r, const std::string& name) {
  table::Table* t = current();
  if (t == nullptr) return;
  // The frame comes before the filter, so on leaving the filter is put back first, while the date
  // variables its text names still exist.
  const xbase::MemvarStore::Frame frame(xbase::context().memvars);
  if (r.dateRange && !askDateRange()) return;
  std::optional<FilterKept> range;
  if (r.dateRange) range.emplace(*t, kRangeFilter);
  output::printRecords({name, r.suffix, {}}, Value(cards::textValue("R_KLIENT")), name);
}

void previewCustomerRecords(const SubRegister& r, const std::string& name) {
  table::Table* t = current();
  if (t == nullptr) return;
  // The preview is bound to the customer by a filter and never asks for dates.
  const FilterKept filter(*t, kCustomerFilter);
  t->seek(Value(cards::textValue("R_KLIENT")), true, false);
  output::browsePreview({name, r.suffix, {}});
}

Value routine(const SubRegister& r, bool preview) {
  return Value(xbase::nativeBlock([&r, preview](std::span<Value> args) {
    preview ? previewCustomerRecords(r, printName(r, args)) : printCustomerRecords(r, printName(r, args));
    return Value();
  }));
}

}  // namespace

std::string reportLine(const SubRegister& r) { return lineOf(r.report); }

std::string reportHeadings(const SubRegister& r) { return headingsOf(r.report); }

void declareSubRegisterPrint(const SubRegister& r, const SubRegisterStart& start) {
  xbase::MemvarStore& vars = xbase::context().memvars;
  vars.declarePrivate("CZYM_DRUK", start.printBlock.isBlock() ? start.printBlock : routine(r, false));
  // With neither a caller's block nor the register's own preview, CZYM_PRZEG is not declared here.
  if (start.previewBlock.isBlock()) vars.declarePrivate("CZYM_PRZEG", start.previewBlock);
  else if (r.ownPreview) vars.declarePrivate("CZYM_PRZEG", routine(r, true));
}

void registerSubRegisterReport(xbase::FunctionTable& table, const SubRegister& r) {
  using xbase::Reach;
  const std::string suffix = r.suffix;
  table.add("WGLO" + suffix, [](Args&) { return Value(); }, Reach::Program);
  table.add("WNAG" + suffix, [&r](Args&) { return header(r); }, Reach::Program);
  table.add("WLIN" + suffix, [&r](Args&) { return line(r); }, Reach::Program);
  table.add("ENAG" + suffix, [&r](Args&) {
    // The heading goes one row above APOCZ: row 4 with the default of 5.
    writeRow(output::ReportVariables::number("APOCZ", 5) - 1, reportHeadings(r));
    return Value();
  }, Reach::Program);
  table.add("ELIN" + suffix, [&r](Args& a) {
    // The first argument is the screen row. Only the first report line is shown, even when the
    // register prints two.
    writeRow(static_cast<int>(a[0].numOr(0)), reportLine(r));
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
