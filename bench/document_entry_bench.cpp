// Document generation and the Tab lookup of document entry on one data set
// of 100,000 products, each with a stock card in warehouse 1, and an
// approved receipt of 10,000 positions (one product each):
//   - Generate: a WZ generated from the receipt, every position reserving
//     on its card - header, 10,000 positions and 10,000 cards written as one
//     unit of work; reported per document;
//   - StockCardLookup: Tab on the index field of a position (the stock-card
//     list of warehouse 1 over the 100,000 cards) in the headless console,
//     from the call to the painted list and its Esc; reported per lookup.
// The size argument divides the data (1 = the full size) for a quick look
// or a run under `strace -f -c`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "e2e/entry_session.h"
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

}  // namespace
