// The lots view of a stock card holding 10,000 delivery lots, in the
// headless console: the real program logs in, opens "2 Obsługa Kartotek",
// "2 Kartoteka Magazynowa" and presses F2 on the card, then moves the
// highlight down through every lot (each key repaints the highlighted row,
// and scrolls the page at its bottom) and leaves. One iteration is the
// whole run, reported per lot shown; the Opening benchmark is the same run
// without the walk, i.e. the cost of opening the view.
//
// The size argument divides the number of lots for a quick look or a run
// under `strace -f -c`. The installation is made in a temporary directory
// removed at the end.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "e2e/entry_session.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/demo/bulk_table.h"

namespace {

namespace key = gm::console::key;
using gm::xbase::Value;

constexpr int kLots = 10'000;

// A product with its card in warehouse "  1" and `lots` lots, 999 a day
// from 2024-01-01 on.
bool writeCard(const std::string& root, int lots) {
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(root);
  gm::warehouse::BulkTable products(71, {"SWW", "NAZWA", "TOWAR", "STANAKT"});
  gm::warehouse::BulkTable cards(72, {"WYR", "MAGAZYN", "SWW", "STANAKT", "WARTAKT", "CENAAKT"});
  gm::warehouse::BulkTable lotRows(73, {"WYR", "MAGAZYN", "SWW", "NRKOL", "STANAKT", "CENAZA", "CENAD", "DOSTAWCA",
                                        "RODZDOK", "NRDOK"});
  if (!products.valid() || !cards.valid() || !lotRows.valid()) return false;
  products.append({Value("A1"), Value("KABEL"), Value("T"), Value(static_cast<double>(lots))});
  cards.append({Value("M"), Value("  1"), Value("A1"), Value(static_cast<double>(lots)), Value(2.0 * lots), Value(2.0)});
  const gm::xbase::Date first = gm::xbase::Date::fromYmd(2024, 1, 1);
  for (int i = 0; i < lots; ++i) {
    const std::string sequence = std::to_string(i % gm::cards::kMostLotsPerDay + 1);
    const std::string number = *gm::cards::lotDateCode(first.plusDays(i / gm::cards::kMostLotsPerDay)) +
                               std::string(3 - sequence.size(), ' ') + sequence;
    lotRows.append({Value("M"), Value("  1"), Value("A1"), Value(number), Value(1.0), Value(2.0), Value(2.5),
                    Value("DOSTAWCA " + std::to_string(i % 97)), Value("PZ"), Value(std::to_string(i))});
  }
  return products.finish() && cards.finish() && lotRows.finish();
}

// The installation with its card, made once for every benchmark of a size.
gm::e2e::Installation& installation(int divisor) {
  static std::unique_ptr<gm::e2e::Installation> made;
  static int madeFor = 0;
  if (madeFor != divisor) {
    made.reset();
    made = std::make_unique<gm::e2e::Installation>();
    if (!writeCard(made->root(), kLots / divisor)) throw std::runtime_error("the lots were not written");
    madeFor = divisor;
  }
  return *made;
}

// Login, the stock-card register, F2, `downs` Down keys, the way back and
// the end of work.
void runView(benchmark::State& state, int downs) {
  gm::e2e::Installation& site = installation(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    gm::e2e::ProgramRun run(site);
    run.login("ADMIN", site.password("ADMIN"));
    for (const char* item : {"2", "2"}) {
      run.type(item);
      run.key(key::Enter);
    }
    run.key(key::f(2));
    for (int i = 0; i < downs; ++i) run.key(key::Down);
    for (int i = 0; i < 4; ++i) run.key(key::Esc);
    run.key(key::Enter);
    state.ResumeTiming();
    if (run.run({}) != 0) state.SkipWithError("the program failed");
  }
}

void Opening(benchmark::State& state) { runView(state, 0); }
BENCHMARK(Opening)->ArgName("divisor")->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

void EveryLot(benchmark::State& state) {
  const int lots = kLots / static_cast<int>(state.range(0));
  runView(state, lots - 1);
  state.SetItemsProcessed(state.iterations() * lots);
}
BENCHMARK(EveryLot)->ArgName("divisor")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
