// The register engine, the browse, the search and the change register on
// a register of 200,000 records (two warehouses of 100,000, ordered by
// warehouse and code) in the headless console:
//   - paging under a scope condition (S_F "'M01'", E_F "MAG = 'M01'"):
//     PgDn and PgUp of a 20-row page, and End from the start of the scope
//     (the scope's 100,000 records walked in strides), and End under a key
//     prefix scope (found by one seek);
//   - the incremental search of the browse, per key typed;
//   - a temporary conditional index of the 200,000 records built with the
//     search's bound-value conditions;
//   - change-register rows written, one and ten per operation.
// Data are generated into a temporary directory removed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/program_functions.h"
#include "library/catalogue/catalogue_state.h"
#include "library/changes/change_register.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_run.h"
#include "library/screen/search_conditions.h"
#include "library/screen/table_list.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace {

namespace fs = std::filesystem;
namespace key = gm::console::key;
using gm::xbase::Value;

constexpr int kRecords = 200'000;
constexpr int kArea = 71;

class BenchSession {
 public:
  BenchSession()
      : directory_(fs::temp_directory_path() / ("gm-register-bench-" + std::to_string(::getpid()))),
        console_(std::make_unique<gm::console::HeadlessBackend>()) {
    fs::create_directories(directory_);
    gm::catalogue::catalogueState().pathRoot = directory_.string();
    context_.memvars.declarePublic("DIRINST", Value(directory_.string() + "/"));
    registerHooks();
    gm::screen::buildColourRoles(gm::screen::kDefaultColourSlots);
    fillGoods();
  }
  ~BenchSession() {
    areas().closeAll();
    fs::remove_all(directory_);
  }

  gm::table::WorkAreas& areas() { return context_.extension<gm::table::WorkAreas>(); }
  gm::table::Table& goods() { return *areas().table(kArea); }
  gm::console::Console& console() { return console_; }
  gm::console::HeadlessBackend& script() { return static_cast<gm::console::HeadlessBackend&>(console_.backend()); }
  std::string file(const std::string& name) const { return (directory_ / name).string(); }

 private:
  void registerHooks() {
    gm::app::registerProgramFunctions();
    hooks_.add("DS_BB", [](gm::xbase::Args& a) {
      gm::table::Table& t = *gm::xbase::context().extension<gm::table::WorkAreas>().table(kArea);
      gm::console::Console& c = *gm::console::currentConsole();
      c.screen().write(static_cast<int>(a[0].numOr(0)), 2, t.field(1).str() + " " + t.field(2).str(), c.colors().standard);
      return Value();
    });
    for (const char* name : {"NAGBB", "STR_BB", "STARTEWID", "STARTFUN", "ENDFUN", "LOCALSET", "LOCALUNSET"})
      hooks_.add(name, [](gm::xbase::Args&) { return Value(); });
    hooks_.add("USER_RIGHT", [](gm::xbase::Args&) { return Value(true); });
  }

  void fillGoods() {
    const std::string path = file("TOWARY.DBF");
    gm::table::WorkAreas::createTable(path, {{"MAG", 'C', 3, 0}, {"KOD", 'C', 8, 0}, {"NAZWA", 'C', 20, 0}});
    areas().select(kArea);
    areas().use({path, "TW", true, false});
    gm::table::Table& t = goods();
    for (int i = 0; i < kRecords; ++i) {
      t.appendBlank();
      t.setField(0, Value(i < kRecords / 2 ? "M01" : "M02"));
      t.setField(1, Value("K" + std::to_string(1'000'000 + i % (kRecords / 2))));
      t.setField(2, Value("Towar " + std::to_string(i)));
    }
    t.flush();
    t.createOrder({file("TOWMAG"), "MAG+KOD"});
  }

  fs::path directory_;
  gm::xbase::Context context_;
  gm::xbase::ContextScope scope_{context_};
  gm::console::Console console_;
  gm::console::ConsoleScope consoleScope_{console_};
  gm::xbase::FunctionOverrides hooks_;
};

BenchSession& session() {
  static BenchSession instance;
  return instance;
}

gm::screen::RegisterCall pageCall(Value scopeKey, Value condition) {
  gm::screen::RegisterCall call;
  call.top = 3;
  call.left = 1;
  call.bottom = 22;  // 20 rows
  call.right = 70;
  call.area = Value("TW");
  call.scopeKey = std::move(scopeKey);
  call.condition = std::move(condition);
  call.suffix = "BB";
  return call;
}

Value conditionScope() { return Value("MAG = 'M01'"); }

// A page under the scope condition, painted whole: PgDn from the bottom
// row (0), PgUp from the top row (1).
void BM_RegisterPage(benchmark::State& state) {
  BenchSession& s = session();
  const gm::xbase::Routine routine("BENCH");
  gm::screen::RegisterRun run(s.console(), pageCall(Value("'M01'"), conditionScope()));
  run.restart();
  const bool up = state.range(0) == 1;
  if (up) {
    run.end();
    run.pageUp();
  } else {
    run.pageDown();
  }
  for (auto _ : state) up ? run.pageUp() : run.pageDown();
}
BENCHMARK(BM_RegisterPage)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// End from the start of the scope: a condition scope walked in strides
// (0), a key prefix scope found by one seek (1).
void BM_RegisterEnd(benchmark::State& state) {
  BenchSession& s = session();
  const gm::xbase::Routine routine("BENCH");
  const bool prefix = state.range(0) == 1;
  gm::screen::RegisterRun run(s.console(), prefix ? pageCall(Value(gm::xbase::compileBlock("{|| 'M01'}")), Value(".T."))
                                                  : pageCall(Value("'M01'"), conditionScope()));
  run.restart();
  for (auto _ : state) {
    run.end();
    state.PauseTiming();
    run.home();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegisterEnd)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterEnd)->Arg(1)->Iterations(200)->Unit(benchmark::kMicrosecond);

// Each key typed into the browse's search: a seek and a page painted.
void BM_BrowseIncrementalSearch(benchmark::State& state) {
  BenchSession& s = session();
  gm::screen::TableListOptions options;
  options.columns = {{"Mag", Value("MAG"), "", true, 0}, {"Kod", Value("KOD"), "@!", false, 0},
                     {"Nazwa", Value("NAZWA"), "", false, 0}};
  options.search.column = 2;
  constexpr int kRounds = 100;
  const std::string typed = "M02K1050";
  std::int64_t keys = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int round = 0; round < kRounds; ++round) {
      for (char c : typed) s.script().push(static_cast<unsigned char>(c));
      for (std::size_t i = 0; i < typed.size(); ++i) s.script().push(key::Backspace);
    }
    s.script().push(key::Esc);
    s.goods().first();
    state.ResumeTiming();
    gm::screen::browseRecords(s.console(), s.goods(), options);
    keys += kRounds * static_cast<std::int64_t>(typed.size()) * 2;
  }
  state.counters["us_per_key"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BrowseIncrementalSearch)->Iterations(5)->Unit(benchmark::kMillisecond);

// The search's temporary index over every record, with a name condition
// holding a typed value.
void BM_SearchTemporaryIndex(benchmark::State& state) {
  BenchSession& s = session();
  gm::table::Table& t = s.goods();
  const auto descriptors = gm::screen::searchDescriptors(Value::makeArray(
      {Value::makeArray({Value("NAZWA"), Value(0), Value(false), Value(0), Value(), Value(), Value("NAZWA")})}));
  for (auto _ : state) {
    const gm::screen::SearchPlan plan = gm::screen::planSearch(descriptors, {Value("Towar 1")}, t, "");
    gm::table::OrderSpec spec(s.file("$ft00001.ntx"), "KOD");
    spec.forTest = plan.forTest;
    t.createOrder(spec);
    state.PauseTiming();
    t.closeOrders();
    t.openOrder(s.file("TOWMAG.NTX"));
    t.setOrder(1);
    fs::remove(s.file("$ft00001.ntx"));
    state.ResumeTiming();
  }
  state.counters["records_per_s"] =
      benchmark::Counter(static_cast<double>(kRecords), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SearchTemporaryIndex)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ChangeRegisterRows(benchmark::State& state) {
  BenchSession& s = session();
  static const bool created = gm::changes::createChangeTable();
  if (!created) state.SkipWithError("no change table");
  gm::changes::ChangeRegister& changes = gm::changes::changeRegister();
  changes.setUser(" 1");
  gm::changes::ChangeList rows;
  for (int i = 0; i < state.range(0); ++i) rows.push_back({"NAZWA", Value("Stara nazwa"), Value("Nowa nazwa")});
  s.areas().select(kArea);
  for (auto _ : state) changes.append(rows, {"towary", "K1000001", "M01", "", "", 1});
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ChangeRegisterRows)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
