// The card registers on 100,000 products with a stock card in each of 5
// warehouses (500,000 cards), in the headless console:
//   - paging: the real program logs in, opens "2 Obsługa Kartotek" and the
//     product (or stock-card) register and presses PgDn a number of times;
//     one iteration is the whole run, login and the register's opening
//     included, reported per key;
//   - incremental search: a product list in index order (and in name
//     order) with its search field; six characters typed, each sought as
//     the text grows and the page repainted, reported per key.
// The size argument divides the data (1 = the full size) for a quick look
// or a run under `strace -f -c`. The installation is made in a temporary
// directory removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "e2e/entry_session.h"
#include "library/catalogue/open_api.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "library/screen/record_scope.h"
#include "platform/codepage/unicode.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "support/data_set_builder.h"
#include "warehouse/demo/bulk_table.h"

namespace {

namespace key = gm::console::key;
using gm::xbase::Value;

constexpr int kProductsTable = 71;
constexpr int kWarehouses = 5;
constexpr int kPageKeys = 1000;
constexpr const char* kNames[] = {"KABEL", "ŚRUBA", "MLEKO", "PŁYTA", "ZAWÓR", "ŻARÓWKA", "OPONA", "FARBA"};

std::string productIndex(int p) {
  char text[16];
  std::snprintf(text, sizeof text, "P%06d", p);
  return text;
}

std::string productName(int p) {
  return gm::codepage::pl852(kNames[p % std::size(kNames)]) + " " + std::to_string(p);
}

bool writeProducts(const std::string& root, int products) {
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(root);
  gm::warehouse::BulkTable warehouses(83, {"KOD"});
  gm::warehouse::BulkTable productRows(kProductsTable, {"SWW", "NAZWA", "TOWAR", "CENAAKT", "STANAKT", "ZMCEN"});
  gm::warehouse::BulkTable cards(72, {"WYR", "MAGAZYN", "SWW", "STANAKT", "WARTAKT", "CENAAKT"});
  if (!warehouses.valid() || !productRows.valid() || !cards.valid()) return false;
  for (int w = 1; w <= kWarehouses; ++w) warehouses.append({Value(std::string("M  ").append(std::to_string(w)))});
  for (int p = 0; p < products; ++p) {
    productRows.append({Value(productIndex(p)), Value(productName(p)), Value("T"), Value(5.0),
                        Value(10.0 * kWarehouses), Value("0000000000")});
    for (int w = 1; w <= kWarehouses; ++w)
      cards.append({Value("M"), Value(std::string("  ").append(std::to_string(w))), Value(productIndex(p)),
                    Value(10.0), Value(50.0), Value(5.0)});
  }
  return warehouses.finish() && productRows.finish() && cards.finish();
}

// The installation with its products, made once for every benchmark of a size.
gm::e2e::Installation& installation(int divisor) {
  static std::unique_ptr<gm::e2e::Installation> made;
  static int madeFor = 0;
  if (madeFor != divisor) {
    made.reset();
    made = std::make_unique<gm::e2e::Installation>();
    if (!writeProducts(made->root(), 100'000 / divisor)) throw std::runtime_error("the products were not written");
    madeFor = divisor;
  }
  return *made;
}

// Login, the card menu's register, PgDn pressed, the way back and the end
// of work; per key.
void PageDown(benchmark::State& state, const char* item) {
  gm::e2e::Installation& site = installation(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    gm::e2e::ProgramRun run(site);
    run.login("ADMIN", site.password("ADMIN"));
    run.type("2");
    run.key(key::Enter);
    run.type(item);
    run.key(key::Enter);
    for (int i = 0; i < kPageKeys; ++i) run.key(key::PgDn);
    for (int i = 0; i < 3; ++i) run.key(key::Esc);
    run.key(key::Enter);
    state.ResumeTiming();
    if (run.run({}) != 0) state.SkipWithError("the program failed");
  }
  state.SetItemsProcessed(state.iterations() * kPageKeys);
}
BENCHMARK_CAPTURE(PageDown, Products, "1")->ArgName("divisor")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PageDown, StockCards, "2")->ArgName("divisor")->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// A product list in the given order with its search field; six characters
// typed per iteration.
void IncrementalSearch(benchmark::State& state, int order) {
  const int divisor = static_cast<int>(state.range(0));
  gm::e2e::Installation& site = installation(divisor);
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::console::Console console(std::make_unique<gm::console::HeadlessBackend>());
  gm::console::ConsoleScope consoleScope(console);
  gm::screen::buildColourRoles(gm::screen::kDefaultColourSlots);
  gm::testing::useFirstDataSet(site.root());
  if (!gm::catalogue::openTable(kProductsTable, "")) {
    state.SkipWithError("the product table did not open");
    return;
  }
  auto& script = static_cast<gm::console::HeadlessBackend&>(console.backend());
  gm::table::Table& products = *context.extension<gm::table::WorkAreas>().table(kProductsTable);
  products.setOrder(order);
  const int index = products.layout().find("SWW"), name = products.layout().find("NAZWA");
  gm::screen::PickListOptions options;
  options.rect = gm::console::Rect{3, 2, 21, 70};
  options.search = true;
  options.searchLength = order == 1 ? 14 : 40;
  options.searchColumn = 2;
  options.paint = [&](int row, char, bool) {
    console.screen().write(row, 3, products.field(index).str() + " " + products.field(name).str(),
                           console.colors().standard);
  };
  const int count = 100'000 / divisor;
  long typed = 0;
  for (auto _ : state) {
    const int p = static_cast<int>((typed * 7919) % count);
    const std::string wanted = (order == 1 ? productIndex(p) : productName(p)).substr(0, 6);
    script.pushText(wanted);
    script.push(key::Esc);
    products.first();
    gm::screen::RecordScope records(products, Value(), ".T.");
    gm::screen::pickList(console, records, options);
    typed += static_cast<long>(wanted.size());
  }
  state.SetItemsProcessed(typed);
  gm::catalogue::closeTable(kProductsTable);
}
BENCHMARK_CAPTURE(IncrementalSearch, ByIndex, 1)->ArgName("divisor")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(IncrementalSearch, ByName, 2)->ArgName("divisor")->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
