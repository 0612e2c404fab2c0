/*
 * Starts and ends the repricing printout. startRepricingReport asks for a range, turns it into a
 * filter on the open lines table, asks which report and form are wanted, and leaves selected the
 * area to print from: the lines themselves, or the work table fillSums builds from them. The
 * choices are kept in the shared RepricingReportState and in the suffix variable. A refusal or
 * failure goes through cancel, which takes back the filter and the work table. The filter has to
 * stand before anything is summed, and endRepricingReport has to follow a report that did start.
 */
#include "warehouse/periods/repricing/repricing_reports.h"

#include <map>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/report_state.h"
#include "platform/console/console.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_unit.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/repricing/repricing_records.h"
#include "warehouse/periods/repricing/repricing_rules.h"
#include "warehouse/periods/stocktaking/period_form.h"
#include "warehouse/periods/stocktaking/report_work_table.h"

namespace gm::repricing {

void registerRepricingLayoutHooks(xbase::FunctionTable& table);

namespace {

using catalogue::polish;
using stocktaking::askUser;
using stocktaking::menuChoice;
using xbase::Value;

constexpr int kSumsArea = 503;
constexpr const char* kSumsAlias = "ROBPC";

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }
xbase::MemvarStore& memvars() { return xbase::context().memvars; }
// Dereferences what find returns, so the variable must exist by then: typedRange declares the A_
// bounds, while NRREM has to be there before the report starts.
std::string text(const char* name) { return std::string(memvars().find(name)->strOr("")); }

// The report given up: no filter of it stays on the lines.
bool cancel() {
  // Runs at whatever stage the report stopped, so the work table may not have been opened yet. The
  // constant false lets callers write "return cancel()".
  endRepricingReport();
  memvars().assign(output::report_variable::kCancel, Value("R"));
  return false;
}

// OKGRPC: the warehouses and indexes of the report, in a box.
bool typedRange() {
  // The report's own range, for the printout's life (the driver's frame).
  for (const char* name : {"A_MAG1", "A_MAG2"}) memvars().declarePrivate(name, Value(std::string(3, ' ')));
  for (const char* name : {"A_SWW1", "A_SWW2"}) memvars().declarePrivate(name, Value(std::string(20, ' ')));
  console::Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const console::Rect box{6, 2, 10, 39};
  const console::ScreenRegionGuard underBox(console->screen(), box);
  stocktaking::drawFormBox(box, console::kSingleFrame);
  if (!stocktaking::readPromptedFields({{7, 4, polish("Mag.    od  "), memvars().find("A_MAG1"), "@K", nullptr},
                                        {7, 24, "do  ", memvars().find("A_MAG2"), "@K", nullptr},
                                        {8, 4, "Indeks   od  ", memvars().find("A_SWW1"), "@!", nullptr},
                                        {9, 4, "         do  ", memvars().find("A_SWW2"), "@!", nullptr}}))
    return false;
  // Reached only when the form was accepted. Index bounds are trimmed, so one left blank becomes
  // an empty string and rangeFilter adds no condition for it.
  for (const char* name : {"A_MAG1", "A_MAG2"}) memvars().assign(name, Value(cards::warehouseLimit(text(name))));
  for (const char* name : {"A_SWW1", "A_SWW2"}) memvars().assign(name, Value(catalogue::trimmed(text(name))));
  return true;
}

// The lines of the repricing in the range, as a filter on bound values.
std::string rangeFilter() {
  // The filter text holds the names of the variables, not their values, so NRREM and the bounds
  // must live as long as the filter does. With only a lower warehouse and a lower index given, the
  // result is NR_REMAN==NRREM.and.MAGAZYN>=A_MAG1.and.SWW>=A_SWW1.
  std::string filter = "NR_REMAN==NRREM";
  if (!catalogue::trimmed(text("A_MAG1")).empty()) filter += ".and.MAGAZYN>=A_MAG1";
  if (!catalogue::trimmed(text("A_MAG2")).empty()) filter += ".and.MAGAZYN<=A_MAG2";
  if (!text("A_SWW1").empty()) filter += ".and.SWW>=A_SWW1";
  if (!text("A_SWW2").empty()) filter += ".and.SWW<=A_SWW2";
  return filter;
}

// The sums of the filtered lines by the key of a line (none: one total).
std::map<std::string, RepricingSums> sumsBy(table::Table& lines, std::string (*keyOf)(const RepricingLine&)) {
  // Walks the table under the filter already set on it, so the caller must have applied the range
  // first. With no lines the map comes back empty.
  std::map<std::string, RepricingSums> sums;
  const catalogue::RecordMap<RepricingLine> map(lines.layout());
  for (lines.first(); !lines.eof(); lines.next()) {
    const RepricingLine line = map.read(lines);
    // A key met for the first time starts from zero sums. Without keyOf all lines fall under the
    // empty key, which is where startRepricingReport looks for the total.
    sums[keyOf ? keyOf(line) : std::string()] += sumsOf(line);
  }
  // Back to the first line, because the walk ended at eof and the printout starts from the current
  // record.
  lines.first();
  return sums;
}

std::string indexOf(const RepricingLine& line) { return line.index; }
std::string warehouseOf(const RepricingLine& line) { return line.warehouse; }

void showSummary(const RepricingSums& s) {
  askUser(polish("ZESTAWIENIE-PODSUMOWANIE PRZECENY;Nr przeceny: ") + text("NRREM") +
          polish(";Wartość kartotek:         ") + cards::valueText(s.value) +
          polish(";Wartość po przeszacowaniu:") + cards::valueText(s.newValue) +
          polish(";Różnica:                  ") + cards::valueText(s.difference()));
}

// Copies a column's width from the lines table, so that a warehouse or index fits the work table
// unshortened; the fallback serves a layout without that field.
int fieldWidth(table::Table& t, const char* name, int fallback) {
  const int field = t.layout().find(name);
  return field < 0 ? fallback : t.layout().field(field).width;
}

// PCSUM: the work table of the sums by warehouse or by index, a rule row
// and the totals row; selected on its first row. False (with the message)
// when it cannot be had.
bool fillSums(table::Table& lines, bool byIndex) {
  using catalogue::charField;
  using catalogue::numField;
  // The map is sorted by key, so the rows are appended in ascending order of warehouse or index
  // and the work table needs no order of its own.
  const std::map<std::string, RepricingSums> sums = sumsBy(lines, byIndex ? indexOf : warehouseOf);
  table::Table* opened = stocktaking::openReportWorkTable(
      kSumsArea, kSumsAlias, "ROBPC.DBF",
      {charField("MAGAZYN", fieldWidth(lines, "MAGAZYN", 3)), charField("SWW", fieldWidth(lines, "SWW", 20)),
       numField("WARTAKT", 17, 2), numField("NOWA_WAR", 17, 2), charField("NR_REMAN", 5)});
  if (opened == nullptr) return false;
  table::Table& work = *opened;
  const catalogue::RecordMap<SumsRow> map(work.layout());
  RepricingSums total;
  const auto append = [&](SumsRow row) {
    work.appendBlank();
    map.write(work, row);
  };
  for (const auto& [key, s] : sums) {
    // Just one of the two key columns is filled: by index, the warehouse stays blank, as the sum
    // runs across warehouses.
    append({byIndex ? std::string() : key, byIndex ? key : std::string(), s.value, s.newValue, text("NRREM")});
    // The total is added up from the very sums written as rows, so it agrees with them.
    total += s;
  }
  append({"", "", 0, 0, std::string(kRuleRow)});
  append({"", "", total.value, total.newValue, std::string(kTotalRow)});
  work.flush();
  // Leaves the work table selected in place of the lines; the caller does not select again before
  // the printout.
  areas().select(kSumsArea);
  work.first();
  return true;
}

}  // namespace

// Rounds after each addition to the A_ROU decimals, so binary remainders do not pile up over many
// lines: at two decimals 0.1 + 0.2 is kept as 0.3, not 0.30000000000000004.
RepricingSums& RepricingSums::operator+=(const RepricingSums& other) {
  const int decimals = static_cast<int>(documents::numberValue("A_ROU", 2));
  value = xbase::xround(value + other.value, decimals);
  newValue = xbase::xround(newValue + other.newValue, decimals);
  return *this;
}

RepricingReportState& repricingReportState() { return xbase::context().extension<RepricingReportState>(); }

RepricingSums sumsOf(const RepricingLine& line) {
  return {line.value, valueAfter(line, static_cast<int>(documents::numberValue("A_ROU", 2)))};
}

bool startRepricingReport() {
  cards::finishStoppedUnits();
  RepricingReportState& s = repricingReportState();
  // The state is shared through the context and outlives a report, so the choices and sums of an
  // earlier run must go before new ones are made.
  s.reset();
  table::Table* lines = catalogue::openedTable(kRepricingLinesTable);
  if (lines == nullptr || !typedRange()) return cancel();
  s.report = menuChoice(7, 30, {polish("1.Przecena w/g magazynów"), "2.Przecena w/g indeksu",
                                "3.Podsumowanie przeceny"});
  if (s.report <= 0) return cancel();
  // The form by positions (PC1) prints from this selection; for PC2 fillSums replaces it with the
  // work table.
  areas().select(lines->area());
  lines->setOrder(1);
  lines->setFilter(rangeFilter());
  lines->first();
  const bool onScreen = output::ReportVariables::onScreen();
  if (s.report == 3) {
    // With no line in the range, operator[] creates zero sums, so the summary shows zeros where
    // reports 1 and 2 stop with a message.
    s.reportSums = sumsBy(*lines, nullptr)[std::string()];
    if (onScreen) {
      showSummary(s.reportSums);
      // The message was the whole report, so the printout is cancelled although nothing failed.
      return cancel();
    }
    memvars().assign(output::report_variable::kSuffix, Value("PC3"));
    return true;
  }
  if (lines->eof()) {
    askUser("BRAK DANYCH");
    return cancel();
  }
  const int form = s.report == 1
                       ? menuChoice(14, 50, {"1.Pozycje w magazynach", "2.Sumy magazynowe"})
                       : menuChoice(14, 40, {polish("1.Przecena na indeksach w magazynach"),
                                             polish("2.Przecena na indeksach w przedsiębiorstwie")});
  if (form <= 0) return cancel();
  s.sums = form == 2;
  memvars().assign(output::report_variable::kSuffix, Value(s.sums ? "PC2" : "PC1"));
  // Report 2 sums by index, report 1 by warehouse. A work table that cannot be had cancels the
  // report, which also lifts the filter.
  if (s.sums && !fillSums(*lines, s.report == 2)) return cancel();
  return true;
}

void endRepricingReport() {
  stocktaking::eraseReportWorkTable(kSumsArea, kSumsAlias);
  if (table::Table* lines = catalogue::openedTable(kRepricingLinesTable)) {
    lines->setFilter("");
    // Selects the lines again, since the work table that may have been current has just been
    // erased.
    areas().select(lines->area());
  }
}

void registerRepricingReportFunctions(xbase::FunctionTable& table) {
  table.add("STARTPC", [](xbase::Args&) {
    // The result is dropped here: the calling program learns of a cancelled report from the
    // kCancel variable that cancel sets.
    startRepricingReport();
    return Value();
  }, xbase::Reach::Program);
  table.add("KONWPC", [](xbase::Args&) {
    endRepricingReport();
    return Value();
  }, xbase::Reach::Program);
  registerRepricingLayoutHooks(table);
}

}  // namespace gm::repricing
