// The open engine's costs: the reopen of already open and checked tables
// with "O" (no file-system calls expected), the index build of a 200,000
// record table with four orders (one with an arithmetic FOR condition), and
// the rebuild by copying of a 500,000 record table that gains one field.
// Data are generated into a temporary directory removed at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/field_pattern_builders.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace {

namespace fs = std::filesystem;
using gm::catalogue::TableDescriptor;
using gm::xbase::Value;

// Runs the table-opening engine on real files in a directory named after the process. Each
// benchmark makes its own session, writes a table with fill(), describes it with stockTable() and
// hands the description to dbfOpen() with a mode string. The session also sets the catalogue's
// shared path root, so two sessions must not be alive at once: they would share one directory, and
// the first to end would delete it.
class BenchSession {
 public:
  BenchSession() : directory_(fs::temp_directory_path() / ("gm-catalogue-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(directory_);
    gm::catalogue::catalogueState().pathRoot = directory_.string();
  }
  ~BenchSession() {
    // Tables are closed before their files are deleted; the context is still alive here because
    // members are destroyed after this body.
    context_.extension<gm::table::WorkAreas>().closeAll();
    fs::remove_all(directory_);
  }
  gm::table::WorkAreas& areas() { return context_.extension<gm::table::WorkAreas>(); }
  std::string file(const std::string& name) const { return (directory_ / name).string(); }

 private:
  fs::path directory_;
  gm::xbase::Context context_;
  // Declared after context_, which it refers to, so it is built later and released earlier.
  gm::xbase::ContextScope scope_{context_};
};

// The number gives both the alias and the index names: 71 yields T71 and T71A.NTX to T71D.NTX.
TableDescriptor stockTable(int number, std::string file) {
  using namespace gm::catalogue;
  TableDescriptor d;
  d.number = number;
  d.alias = "T" + std::to_string(number);
  d.directory = "\\";
  d.file = std::move(file);
  // The last order has the first one's key but takes only records whose product exceeds 500. In
  // the data of fill(), record 50 gives 5.0 * 62.5 = 312.5 and stays out, while record 90 gives
  // 9.0 * 112.5 = 1012.5 and goes in.
  d.indexes = {{d.alias + "A.NTX", "FIELD->SWW", {}, {}},
               {d.alias + "B.NTX", "FIELD->MAG+FIELD->SWW", {}, {}},
               {d.alias + "C.NTX", "STR(FIELD->STAN,14,3)", {}, {}},
               {d.alias + "D.NTX", "FIELD->SWW", {}, "FIELD->STAN * FIELD->CENA > 500"}};
  // Names, lengths and decimals must match the structure created in fill(); the rebuild benchmark
  // counts on its added field being the one difference.
  d.fields = {charField("MAG", 3), charField("SWW", 20), numField("STAN", 14, 3), numField("CENA", 14, 4)};
  return d;
}

void fill(BenchSession& session, const std::string& file, int records) {
  gm::table::WorkAreas::createTable(session.file(file),
                                    {{"MAG", 'C', 3, 0}, {"SWW", 'C', 20, 0}, {"STAN", 'N', 14, 3}, {"CENA", 'N', 14, 4}});
  gm::table::AreaSelection in(session.areas(), 512);
  session.areas().use({session.file(file), "FILL", true, false});
  gm::table::Table& t = session.areas().requireCurrent();
  for (int i = 0; i < records; ++i) {
    t.appendBlank();
    t.setField(0, Value(std::to_string(i % 7)));
    // 7919 is prime and shares no factor with the record counts used, so every number below the
    // count occurs once, in scattered order: 0, 9, 8, 7 and so on for 10 records. The LL is needed
    // because 499,999 * 7919 does not fit in 32 bits.
    t.setField(1, Value("SWW" + std::to_string((i * 7919LL) % records)));
    t.setField(2, Value((i % 1000) / 10.0));
    t.setField(3, Value((i % 97) * 1.25));
  }
  session.areas().close(512);
}

void BM_ReopenThirtyCheckedTables(benchmark::State& state) {
  BenchSession session;
  std::vector<TableDescriptor> tables;
  for (int n = 1; n <= 30; ++n) {
    std::string file = "T";
    file += std::to_string(n);
    file += ".DBF";
    fill(session, file, 10);
    tables.push_back(stockTable(100 + n, file));
    // This first open is outside the timed loop, so the loop meets only tables that are already
    // open.
    if (!gm::catalogue::dbfOpen(tables.back(), "A")) state.SkipWithError("open failed");
  }
  for (auto _ : state)
    for (const TableDescriptor& d : tables) benchmark::DoNotOptimize(gm::catalogue::dbfOpen(d, "O"));
  state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_ReopenThirtyCheckedTables);

void BM_IndexBuildFourOrders(benchmark::State& state) {
  BenchSession session;
  fill(session, "KC.DBF", 200000);
  const TableDescriptor d = stockTable(71, "KC.DBF");
  for (auto _ : state)
    if (!gm::catalogue::dbfOpen(d, "IC")) state.SkipWithError("index build failed");
  state.SetItemsProcessed(state.iterations() * 200000);
}
BENCHMARK(BM_IndexBuildFourOrders)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildByCopyingWithOneAddedField(benchmark::State& state) {
  BenchSession session;
  TableDescriptor d = stockTable(71, "KC.DBF");
  // Without indexes the time is that of the copying alone.
  d.indexes.clear();
  d.fields.push_back(gm::catalogue::numField("ILE", 6, 0, gm::catalogue::constantDefault(Value(1))));
  for (auto _ : state) {
    state.PauseTiming();
    // The previous iteration left an open table that already has the added field. It is closed and
    // its check forgotten before fill() writes the four-field file again, so each timed open has a
    // rebuild to do.
    session.areas().closeAll();
    gm::catalogue::catalogueState().forgetChecked();
    fill(session, "KC.DBF", 500000);
    state.ResumeTiming();
    if (!gm::catalogue::dbfOpen(d, "PC")) state.SkipWithError("rebuild failed");
  }
  state.SetItemsProcessed(state.iterations() * 500000);
}
BENCHMARK(BM_RebuildByCopyingWithOneAddedField)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
