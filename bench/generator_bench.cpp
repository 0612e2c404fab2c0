// The demo data generator's speed: a whole demo installation with products,
// their stock cards and approved documents written through the table engine
// and their orders built, reported as records written per second. Sizes are
// small so that the run takes seconds; `gm --make-demo DIR --products 100000
// --positions 1000000` is the full-size run.
#include <benchmark/benchmark.h>

#include "app/program_functions.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/temp_dir.h"
#include "warehouse/demo/demo_installation.h"

namespace {

void DemoInstallationWithData(benchmark::State& state) {
  gm::app::registerProgramFunctions();
  const gm::warehouse::DemoDataSize size{state.range(0), state.range(1), 2};
  long records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      gm::testing::TempDir directory;
      gm::xbase::Context context;
      gm::xbase::ContextScope scope(context);
      state.ResumeTiming();
      const auto made = gm::warehouse::makeDemoInstallation(directory.path(), size);
      if (!made || !made->data) {
        state.SkipWithError("the demo data were not written");
        break;
      }
      records += made->data->products + made->data->cards + made->data->documents + made->data->positions;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(DemoInstallationWithData)->Args({1000, 10000})->Args({10000, 100000})->Unit(benchmark::kMillisecond);

}  // namespace
