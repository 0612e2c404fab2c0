// Document generation and the Tab lookup of document entry on one data set
// of 100,000 products, each with a stock card in warehouse 1, and an
// approved receipt of 10,000 positions (one product each):
//   - Generate: a WZ generated from the receipt, every position reserving
//     on its card - header, 10,000 positions and 10,000 cards written as one
//     unit of work; reported per document;
//   - StockCardLookup: Tab on the index field of a position (the stock-card
//     list of warehouse 1 over the 100,000 cards) in the headless console,
//     from the call to the painted list and its Esc; reported per lookup;
//   - PositionEntry, on a demo installation of 10,000 products with a
//     working PZ of 9,000 positions in warehouse 1 (position numbers have
//     four digits, so a document holds at most 9,999): the real program in
//     the headless console from the login to the end of work, opening the
//     positions register of that PZ and adding `adds` positions through the
//     position form (index, quantity and price with their validators, the
//     save check, the write and the repainted page);
//     reported per run, so one position costs (time with 100 adds - time
//     with 0) / 100.
// The size argument divides the data (1 = the full size) for a quick look
// or a run under `strace -f -c`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "e2e/entry_session.h"
#include "library/catalogue/catalogue_table.h"
#include "library/screen/colour_roles.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/demo/bulk_table.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/generation/generation_run.h"
#include "warehouse/documents/lookups/product_lists.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"

namespace {

using gm::xbase::Value;
namespace documents = gm::documents;

constexpr int kProducts = 100'000;
constexpr int kReceiptPositions = 10'000;

std::string productIndex(int p) {
  char text[16];
  std::snprintf(text, sizeof text, "P%06d", p);
  return text;
}

const char* kReceiptNumber = "00/0000001";
const char* kWorkingNumber = "00/0000002";

bool writeData(const std::string& root, int divisor) {
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(root);
  const gm::xbase::Date today = gm::xbase::today();
  gm::warehouse::BulkTable warehouses(83, {"KOD"});
  gm::warehouse::BulkTable products(71, {"SWW", "NAZWA", "TOWAR", "CENAAKT", "STANAKT", "ZMCEN"});
  gm::warehouse::BulkTable cards(72, {"WYR", "MAGAZYN", "SWW", "STANAKT", "WARTAKT", "CENAAKT", "STANM_IL"});
  const documents::SetTables approved = documents::tablesOf(documents::DocumentSet::Approved);
  gm::warehouse::BulkTable headers(approved.headers, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "DATAD"});
  gm::warehouse::BulkTable positions(approved.positions, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "POZYCJA",
                                                          "DATAD", "SWW", "ILOSC", "CENA"});
  if (!warehouses.valid() || !products.valid() || !cards.valid() || !headers.valid() || !positions.valid())
    return false;
  warehouses.append({Value("M 1")});
  for (int p = 0; p < kProducts / divisor; ++p) {
    products.append({Value(productIndex(p)), Value("Towar " + std::to_string(p)), Value("T"), Value(5.0), Value(10.0),
                     Value("0000000000")});
    cards.append({Value("M"), Value("  1"), Value(productIndex(p)), Value(10.0), Value(50.0), Value(5.0), Value(10.0)});
  }
  headers.append({Value("M"), Value("  1"), Value("PZ"), Value("+"), Value(kReceiptNumber), Value(today)});
  for (int i = 0; i < kReceiptPositions / divisor; ++i)
    positions.append({Value("M"), Value("  1"), Value("PZ"), Value("+"), Value(kReceiptNumber),
                      Value(documents::positionNumber(i + 1)), Value(today), Value(productIndex(i)), Value(1.0),
                      Value(5.0)});
  return warehouses.finish() && products.finish() && cards.finish() && headers.finish() && positions.finish();
}

gm::e2e::Installation& installation(int divisor) {
  static std::unique_ptr<gm::e2e::Installation> made;
  static int madeFor = 0;
  if (madeFor != divisor) {
    made.reset();
    made = std::make_unique<gm::e2e::Installation>();
    if (!writeData(made->root(), divisor)) throw std::runtime_error("the data were not written");
    madeFor = divisor;
  }
  return *made;
}

// The session of a workstation entering documents in warehouse 1.
void declareSession() {
  gm::xbase::MemvarStore& memvars = gm::xbase::context().memvars;
  gm::warehouse::declareModuleParameters();
  gm::warehouse::computeDisplayWidthsFromPatternTable();
  const gm::xbase::Date today = gm::xbase::today();
  char month[8];
  std::snprintf(month, sizeof month, "%02d%02d", today.year() % 100, today.month());
  for (const auto& [name, value] : {std::pair{"MKCMC", Value(month)}, std::pair{"MKCREZ", Value("T")},
                                    std::pair{"PRNTR", Value(5.0)}, std::pair{"PRNTF", Value(5.0)}}) {
    memvars.declarePublic(name);
    memvars.assign(name, value);
  }
}

void Generate(benchmark::State& state) {
  const int divisor = static_cast<int>(state.range(0));
  gm::e2e::Installation& site = installation(divisor);
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(site.root());
  declareSession();
  int made = 0;
  for (auto _ : state) {
    char number[16];
    std::snprintf(number, sizeof number, "00/%07d", 100 + made++);
    documents::GenerationRequest request;
    request.target = {{"M", "  1", "WZ", "-", number, "", ""}, gm::xbase::today()};
    request.source = {"M", "  1", "PZ", "+", kReceiptNumber, "", ""};
    request.sourceSet = documents::DocumentSet::Approved;
    const documents::GenerationOutcome outcome = documents::generateDocument(request);
    if (outcome.result != documents::GenerationResult::Written || outcome.reserved != kReceiptPositions / divisor) {
      state.SkipWithError(outcome.message.c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * (kReceiptPositions / divisor));
}
BENCHMARK(Generate)->ArgName("divisor")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void StockCardLookup(benchmark::State& state) {
  const int divisor = static_cast<int>(state.range(0));
  gm::e2e::Installation& site = installation(divisor);
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::console::Console console(std::make_unique<gm::console::HeadlessBackend>());
  gm::console::ConsoleScope consoleScope(console);
  gm::screen::buildColourRoles(gm::screen::kDefaultColourSlots);
  gm::testing::useFirstDataSet(site.root());
  declareSession();
  auto& script = static_cast<gm::console::HeadlessBackend&>(console.backend());
  long lookups = 0;
  for (auto _ : state) {
    script.push(gm::console::key::Esc);
    const std::string prefix = productIndex(static_cast<int>((lookups++ * 7919) % (kProducts / divisor))).substr(0, 4);
    benchmark::DoNotOptimize(documents::chooseStockCard({"  1", prefix}, false));
  }
}
BENCHMARK(StockCardLookup)->ArgName("divisor")->Arg(1)->Unit(benchmark::kMicrosecond);

constexpr int kEntryProducts = 10'000;
constexpr int kEntryPositions = 9'000;

std::string demoIndex(int product) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", product + 1);
  return text;
}

// The demo installation with the working PZ the positions are added to.
gm::e2e::Installation& entryInstallation() {
  static std::unique_ptr<gm::e2e::Installation> made;
  if (made) return *made;
  made = std::make_unique<gm::e2e::Installation>(gm::warehouse::DemoDataSize{kEntryProducts, 0, 1});
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(made->root());
  const documents::SetTables working = documents::tablesOf(documents::DocumentSet::Working);
  gm::warehouse::BulkTable headers(working.headers, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "DATAD"});
  gm::warehouse::BulkTable positions(working.positions, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "POZYCJA",
                                                         "DATAD", "SWW", "ILOSC", "CENA"});
  const gm::xbase::Date today = gm::xbase::today();
  headers.append({Value("M"), Value("  1"), Value("PZ"), Value("+"), Value(kWorkingNumber), Value(today)});
  for (int i = 0; i < kEntryPositions; ++i)
    positions.append({Value("M"), Value("  1"), Value("PZ"), Value("+"), Value(kWorkingNumber),
                      Value(documents::positionNumber(i + 1)), Value(today), Value(demoIndex(i)), Value(1.0),
                      Value(5.0)});
  if (!headers.valid() || !positions.valid() || !headers.finish() || !positions.finish())
    throw std::runtime_error("the working document was not written");
  return *made;
}

// The records of the working positions table.
long workingPositionCount(const std::string& root) {
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(root);
  gm::catalogue::TableUse use(documents::tablesOf(documents::DocumentSet::Working).positions, "");
  return use ? static_cast<long>(use->recordCount()) : -1;
}

void PositionEntry(benchmark::State& state) {
  using gm::console::key::Enter;
  using gm::console::key::Esc;
  const int adds = static_cast<int>(state.range(0));
  gm::e2e::Installation& site = entryInstallation();
  const long before = workingPositionCount(site.root());
  int next = kEntryPositions;
  for (auto _ : state) {
    gm::e2e::ProgramRun run(site);
    run.login("ADMIN", site.password("ADMIN"));
    for (const char* choice : {"3", "1", "2", "1"}) {  // documents, working, PZ, warehouse 1
      run.type(choice);
      run.key(Enter);
    }
    run.key(gm::console::key::f(2));  // the positions of the working PZ
    run.type("D");
    run.key(Enter);
    for (int i = 0; i < adds; ++i) {
      run.key(Enter);  // the position number proposed
      run.key(Enter);  // no barcode
      run.type(demoIndex(next++ % kEntryProducts));
      run.key(Enter);
      for (int field = 0; field < 3; ++field) run.key(Enter);  // operation kind and accounts
      run.type("2");
      run.key(Enter);
      run.type("5");
      run.key(gm::console::key::PgDn);
      run.key(Enter);  // "Czy poprawnie?" - Tak
    }
    for (int i = 0; i < 6; ++i) run.key(Esc);
    run.key(Enter);  // the end of work confirmed
    if (run.run({}) != 0) {
      state.SkipWithError("the program did not end as scripted");
      return;
    }
  }
  if (workingPositionCount(site.root()) != before + adds * static_cast<long>(state.iterations()))
    state.SkipWithError("the positions were not all added");
  state.counters["adds"] = adds;
}
BENCHMARK(PositionEntry)->ArgName("adds")->Arg(0)->Arg(100)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
