// Two runs over 100,000 warehouse cards (20,000 products in 5 warehouses,
// each card 1,000 at 5.00) marked for a stocktaking, of which every tenth
// was counted differently (alternately 3 more and 2 fewer), under average
// valuation:
// - the close: every card is closed, one IW document per warehouse and
//   sign is written;
// - the count sheet of every warehouse printed into a print file, started
//   from the count register's print action with the keys a user presses.
// Both are reported as cards per second, the count sheet also with its
// lines and pages. The scale argument divides the data (1 = the full size)
// for a quick look or a run under `strace -f -c`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e/entry_session.h"
#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/demo/bulk_table.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"
#include "warehouse/periods/stocktaking/stocktaking_close.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"
#include "warehouse/periods/stocktaking/stocktaking_tables.h"

namespace {

using gm::xbase::Value;

constexpr int kWarehouses = 5;
constexpr int kProducts = 20000;

std::string warehouseCode(int w) { return gm::cards::warehouseCode(std::to_string(w)); }
std::string productIndex(int p) {
  char text[16];
  std::snprintf(text, sizeof text, "B%05d", p);
  return text;
}

// Products, cards marked for stocktaking "    1" and their count rows.
bool writeData(const std::string& root, int products) {
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(root);
  const std::string number = gm::stocktaking::stocktakingNumber(1);
  gm::warehouse::BulkTable warehouses(83, {"KOD"});
  gm::warehouse::BulkTable productTable(71, {"SWW", "NAZWA", "TOWAR", "CENAAKT", "STANAKT", "ZMCEN"});
  gm::warehouse::BulkTable cards(72, {"WYR", "MAGAZYN", "SWW", "STANAKT", "WARTAKT", "CENAAKT", "STANM_IL", "INWENT",
                                      "STANFAKT"});
  gm::warehouse::BulkTable rows(gm::stocktaking::kCountRowsTable,
                                {"NR_REMAN", "WYR", "MAGAZYN", "SWW", "CENAAKT", "CENAPLUS", "STANAKT", "WARTAKT",
                                 "STANFAKT"});
  if (!warehouses.valid() || !productTable.valid() || !cards.valid() || !rows.valid()) return false;
  for (int w = 1; w <= kWarehouses; ++w) warehouses.append({Value(std::string("M ").append(std::to_string(w)))});
  int card = 0;
  for (int p = 0; p < products; ++p) {
    productTable.append({Value(productIndex(p)), Value("Towar"), Value("T"), Value(5.0), Value(1000.0 * kWarehouses),
                         Value("0000000000")});
    for (int w = 1; w <= kWarehouses; ++w, ++card) {
      const double counted = card % 10 != 0 ? 1000.0 : card % 20 == 0 ? 1003.0 : 998.0;
      cards.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(1000.0), Value(5000.0),
                    Value(5.0), Value(1000.0), Value(true), Value(1000.0)});
      rows.append({Value(number), Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(5.0), Value(5.0),
                   Value(1000.0), Value(5000.0), Value(counted)});
    }
  }
  gm::testing::appendRecord(gm::stocktaking::kStocktakingListTable, gm::stocktaking::NumberEntry{number, "Remanent"});
  return warehouses.finish() && productTable.finish() && cards.finish() && rows.finish();
}

void declareSession() {
  gm::xbase::MemvarStore& memvars = gm::xbase::context().memvars;
  gm::warehouse::declareModuleParameters();
  gm::warehouse::computeDisplayWidthsFromPatternTable();
  const gm::xbase::Date today = gm::xbase::today();
  char month[8];
  std::snprintf(month, sizeof month, "%02d%02d", today.year() % 100, today.month());
  for (const auto& [name, value] : {std::pair{"MKCKMCENA", Value("S")}, std::pair{"MKCMC", Value(month)},
                                    std::pair{"PRNTR", Value(5.0)}, std::pair{"PRNTF", Value(5.0)}}) {
    memvars.declarePublic(name);
    memvars.assign(name, value);
  }
}

// An installation holding the marked cards, its data set current in a
// session context of its own with the module parameters declared.
class StocktakingSession {
 public:
  explicit StocktakingSession(int products) : written_(writeData(installation_.root(), products)) {
    if (!written_) return;
    gm::testing::useFirstDataSet(installation_.root());
    declareSession();
  }
  bool written() const { return written_; }
  const std::string& root() const { return installation_.root(); }

 private:
  gm::e2e::Installation installation_;
  bool written_;
  gm::xbase::Context context_;
  gm::xbase::ContextScope scope_{context_};
};

// The count register's print action on the count sheet of warehouses "  1"
// to "  5": without the book quantity, the extra lines or a price, by
// warehouse and index, into the print file `file` of the current directory.
// Whether it was written.
bool printCountSheet(const std::string& file) {
  gm::console::Console console(std::make_unique<gm::console::HeadlessBackend>());
  gm::console::ConsoleScope consoleScope(console);
  gm::screen::buildColourRoles(gm::screen::kDefaultColourSlots);
  gm::output::PrinterList::current().loaded = true;
  auto& keys = static_cast<gm::console::HeadlessBackend&>(console.backend());
  namespace key = gm::console::key;
  const auto entry = [&keys](int n) {
    for (int i = 1; i < n; ++i) keys.push(key::Down);
    keys.push(key::Enter);
  };
  keys.push(key::Enter);  // the first and the last warehouse as offered
  keys.push(key::Enter);
  entry(5);  // the count sheet
  keys.push(key::Enter);  // without the book quantity and the extra lines
  keys.push(key::Enter);
  entry(2);  // without a price
  entry(1);  // by warehouse and index

  gm::catalogue::TableUse products(gm::cards::kProductsTable, ""), cards(gm::cards::kStockCardsTable, "");
  gm::stocktaking::StocktakingTables tables(false);
  const gm::xbase::Routine routine("COUNT_SHEET_BENCH");
  gm::xbase::MemvarStore& memvars = gm::xbase::context().memvars;
  for (const auto& [name, value] :
       {std::pair{"NRREM", Value(gm::stocktaking::stocktakingNumber(1))}, std::pair{"PARFIFO", Value(false)},
        std::pair{"R_OPISEK", Value("Remanent")}, std::pair{"NT", Value("IW")}, std::pair{"WYBOR", Value("K")}})
    memvars.declarePrivate(name, value);
  if (!gm::output::directOutputToFile(file, false)) return false;
  gm::output::printReport({"Inwentaryzacja", "IW", {}});
  return gm::output::endOutputToFile();
}

// Runs `measured` on the marked cards written afresh for each iteration,
// the writing left out of the time; reports cards per second.
template <class Measured>
void overMarkedCards(benchmark::State& state, Measured measured) {
  const int products = kProducts / static_cast<int>(state.range(0));
  long done = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const StocktakingSession session(products);
    if (!session.written()) {
      state.SkipWithError("the data were not written");
      break;
    }
    state.ResumeTiming();
    measured(session, products * kWarehouses);
    done += products * kWarehouses;
  }
  state.counters["cards"] = benchmark::Counter(static_cast<double>(done), benchmark::Counter::kIsRate);
}

void CloseStocktaking(benchmark::State& state) {
  overMarkedCards(state, [&state](const StocktakingSession&, long) {
    const gm::stocktaking::CloseResult result =
        gm::stocktaking::closeStocktaking({gm::stocktaking::stocktakingNumber(1), "", gm::xbase::today()});
    if (!result.started || result.partial) state.SkipWithError("the close did not finish");
    state.counters["positions"] = result.positions;
  });
}
BENCHMARK(CloseStocktaking)->ArgName("scale")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

void CountSheetToFile(benchmark::State& state) {
  overMarkedCards(state, [&state](const StocktakingSession& session, long cards) {
    const std::string file = "AZN.PRN";
    const bool printed = printCountSheet(file);
    state.PauseTiming();
    const std::vector<std::string> lines = gm::testing::printFileLines(session.root() + "/" + file);
    const long pages = std::ranges::count_if(lines, [](const std::string& l) { return l.find("Str. ") != std::string::npos; });
    const long numbered = std::ranges::count_if(lines, [](const std::string& l) {
      return l.size() > 6 && l[5] == ' ' && l.find_first_not_of(' ') < 5 && std::isdigit(static_cast<unsigned char>(l[4]));
    });
    if (!printed || numbered != cards) state.SkipWithError("the count sheet did not list every card");
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["pages"] = static_cast<double>(pages);
    state.ResumeTiming();
  });
}
BENCHMARK(CountSheetToFile)->ArgName("scale")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
