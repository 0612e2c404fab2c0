// Uncontended record lock and unlock pairs, 100,000 per run, with the lock
// registry closed and open: the open registry adds and removes one row of
// "LOCKS.DBF" (three orders) per pair, written out but never synced to
// disk. The ratio of the two times is the registry's cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/lock_registry.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace {

namespace fs = std::filesystem;
using gm::xbase::Value;

constexpr int kPairs = 100'000;
constexpr int kRecords = 1'000;

// Answers every question with its first option (the registry's creation).
class FirstOptionDialogs : public gm::xbase::DialogPort {
 public:
  int alert(std::string_view, const std::vector<std::string>&) override { return 1; }
};

class BenchSession {
 public:
  BenchSession() : directory_(fs::temp_directory_path() / ("gm-lock-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(directory_ / "INSTAL");
    context_.setDialogPort(&dialogs_);
    gm::catalogue::catalogueState().pathRoot = directory_.string();
    context_.memvars.declarePublic("DIRINST", Value("\\INSTAL\\"));
    const std::string stock = (directory_ / "KC.DBF").string();
    gm::table::WorkAreas::createTable(stock, {{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}});
    areas().select(71);
    areas().use({stock, "KC", false, false});
    gm::table::Table& kc = *areas().currentTable();
    for (int i = 0; i < kRecords; ++i) kc.appendBlank();
    kc.unlockAll();
  }
  ~BenchSession() {
    gm::catalogue::lockRegistry().close();
    areas().closeAll();
    fs::remove_all(directory_);
  }
  gm::table::WorkAreas& areas() { return context_.extension<gm::table::WorkAreas>(); }
  void openRegistry() {
    gm::catalogue::lockRegistry().setHolder({static_cast<long>(::getpid()), "BENCH"});
    gm::catalogue::lockRegistry().open("");
  }

 private:
  fs::path directory_;
  gm::xbase::Context context_;
  gm::xbase::ContextScope scope_{context_};
  FirstOptionDialogs dialogs_;
};

void BM_LockUnlockPairs(benchmark::State& state) {
  BenchSession session;
  if (state.range(0) != 0) session.openRegistry();
  if (state.range(0) != 0 && !gm::catalogue::lockRegistry().isOpen()) state.SkipWithError("registry not opened");
  gm::table::Table& kc = *session.areas().table(71);
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const auto recno = static_cast<std::uint32_t>(i % kRecords + 1);
      if (!kc.lockRecord(recno)) state.SkipWithError("lock failed");
      kc.unlockRecord(recno);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_LockUnlockPairs)->ArgName("registry")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
