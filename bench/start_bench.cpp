// The program's start on the demo installation: from the start to the login
// dialog, and from the login (identifier and password given) to the main
// menu. Each iteration is a fresh program run in its own context on a
// headless console; keys bound in the script mark the moments measured, so
// typing takes no time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "e2e/entry_session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMarkKey = gm::console::key::f(11);

gm::e2e::Installation& installation() {
  static gm::e2e::Installation demo;
  return demo;
}

void StartToLoginDialog(benchmark::State& state) {
  gm::e2e::Installation& demo = installation();
  for (auto _ : state) {
    gm::e2e::ProgramRun run(demo);
    run.key(gm::console::key::Esc);  // the identifier dialog is up: give up
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(run.run({}));
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(StartToLoginDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

void LoginToMainMenu(benchmark::State& state) {
  gm::e2e::Installation& demo = installation();
  for (auto _ : state) {
    gm::e2e::ProgramRun run(demo);
    Clock::time_point marks[2];
    int marked = 0;
    run.bindKey(kMarkKey, [&] { marks[marked++ % 2] = Clock::now(); });
    run.key(kMarkKey);  // read by the identifier dialog
    run.login("ADMIN", demo.password("ADMIN"));
    run.key(kMarkKey);  // read by the main menu
    run.key(gm::console::key::Esc);
    run.key(gm::console::key::Enter);
    benchmark::DoNotOptimize(run.run({}));
    state.SetIterationTime(std::chrono::duration<double>(marks[1] - marks[0]).count());
  }
}
BENCHMARK(LoginToMainMenu)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
