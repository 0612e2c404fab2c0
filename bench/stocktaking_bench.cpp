// The close of a stocktaking over 100,000 warehouse cards (20,000 products
// in 5 warehouses, each card 1,000 at 5.00) of which every tenth was
// counted differently (alternately 3 more and 2 fewer), under average
// valuation: every card is closed, one IW document per warehouse and sign
// is written. Reported as cards per second. The scale argument divides the
// data (1 = the full size) for a quick look or a run under `strace -f -c`.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "e2e/entry_session.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/demo/bulk_table.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"
#include "warehouse/periods/stocktaking/stocktaking_close.h"
#include "warehouse/periods/stocktaking/stocktaking_records.h"

namespace {

using gm::xbase::Value;

constexpr int kWarehouses = 5;
constexpr int kProducts = 20000;

std::string warehouseCode(int w) { return std::string("  ").append(std::to_string(w)); }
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

void CloseStocktaking(benchmark::State& state) {
  const int products = kProducts / static_cast<int>(state.range(0));
  long closed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gm::e2e::Installation installation;
    if (!writeData(installation.root(), products)) {
      state.SkipWithError("the data were not written");
      break;
    }
    gm::xbase::Context context;
    gm::xbase::ContextScope scope(context);
    gm::testing::useFirstDataSet(installation.root());
    declareSession();
    state.ResumeTiming();
    const gm::stocktaking::CloseResult result =
        gm::stocktaking::closeStocktaking({gm::stocktaking::stocktakingNumber(1), "", gm::xbase::today()});
    if (!result.started || result.partial) state.SkipWithError("the close did not finish");
    closed += products * kWarehouses;
    state.counters["positions"] = result.positions;
  }
  state.counters["cards"] = benchmark::Counter(static_cast<double>(closed), benchmark::Counter::kIsRate);
}
BENCHMARK(CloseStocktaking)->ArgName("scale")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
