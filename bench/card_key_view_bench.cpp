// The function-key view of the stocks of a product (F2 on a product card)
// on a full-size data set: 100,000 products with a stock card in each of 5
// warehouses and 1,000,000 approved positions. The view is opened and left
// (Esc) on products spread over the file, on a headless console; each call
// seeks the product's cards along the stock cards' index order and paints
// the list. Prints the data set, then the mean and worst milliseconds per
// view and the cards listed.
//
// Usage: card_key_view_bench [--divisor N] [--views N]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/screen/colour_roles.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "support/temp_dir.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/key_views_stocks.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/demo/bulk_table.h"

namespace {

using Clock = std::chrono::steady_clock;
using gm::xbase::Value;

// Also the number of cards each view must list; main's final check rests on it.
constexpr int kWarehouses = 5;
constexpr int kApprovedPositions = 77;
constexpr int kWarehousesTable = 83;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Padded with zeros to six digits, so that text order is number order: 42 becomes "000042". main
// seeks with the same function that wrote the rows.
std::string productIndex(int p) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", p);
  return text;
}

std::string warehouseCode(int w) { return gm::cards::warehouseCode(std::to_string(w)); }

bool writeData(int products, int positions) {
  // As each column list sets the order of the values appended below, the two must be changed
  // together.
  gm::warehouse::BulkTable productRows(gm::cards::kProductsTable, {"SWW", "TOWAR", "STANAKT"});
  gm::warehouse::BulkTable cards(gm::cards::kStockCardsTable, {"WYR", "MAGAZYN", "SWW", "STANAKT", "CENAAKT"});
  gm::warehouse::BulkTable rows(kApprovedPositions, {"WYR", "MAGAZYN", "SWW", "RODZDOK", "PRZYROZ", "ILOSC", "CENA"});
  gm::warehouse::BulkTable warehouses(kWarehousesTable, {"KOD", "NAZWA"});
  if (!productRows.valid() || !cards.valid() || !rows.valid() || !warehouses.valid()) return false;
  for (int w = 1; w <= kWarehouses; ++w) warehouses.append({Value("M" + std::to_string(w)), Value("Magazyn " + std::to_string(w))});
  for (int p = 0; p < products; ++p) {
    productRows.append({Value(productIndex(p)), Value("T"), Value(10.0 * kWarehouses)});
    for (int w = 1; w <= kWarehouses; ++w)
      cards.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(10.0), Value(2.5)});
  }
  for (int position = 0; position < positions; ++position) {
    // With a product count divisible by 5, a product's positions all fall in one warehouse: at
    // full size product 7 has positions 7, 100007 and so on, ten in all, each in warehouse 3. The
    // product count is even too, so they are also of one kind, here "PZ" as 7 is odd.
    const int p = position % products, w = position % kWarehouses + 1;
    rows.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(position % 2 ? "PZ" : "WZ"),
                 Value(position % 2 ? "+" : "-"), Value(1.0), Value(2.5)});
  }
  // A false from any table stops the chain and makes main end with 1.
  return productRows.finish() && cards.finish() && rows.finish() && warehouses.finish();
}

// The first occurrence of the option wins. An option that is the last word has no value and yields
// the fallback; a value that is not a number makes std::stoi throw.
int valueOf(int argc, char** argv, const std::string& option, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == option) return std::stoi(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int divisor = valueOf(argc, argv, "--divisor", 1);
  const int views = valueOf(argc, argv, "--views", 200);
  // The divisor must be from 1 to 100,000, since the loop below takes a remainder by the number of
  // products. A divisor of 10 leaves 10,000 products and 100,000 positions.
  const int products = 100'000 / divisor, positions = 1'000'000 / divisor;
  const gm::testing::TempDir scratch;
  ::setenv("GM_TEST_TMP", scratch.path().c_str(), 1);
  // Built after GM_TEST_TMP is set, and declared after scratch, so it is destroyed before the
  // directory is.
  gm::testing::DataSetBuilder set;
  gm::session::UserSession& user = gm::session::UserSession::current();
  user.moduleNumber = 5;
  user.user.levels = std::string(25, '1');
  Clock::time_point start = Clock::now();
  if (!writeData(products, positions)) return 1;
  std::printf("data: %d products, %d cards, %d approved positions written in %.2f s\n", products,
              products * kWarehouses, positions, millisecondsSince(start) / 1000);

  gm::console::Console console(std::make_unique<gm::console::HeadlessBackend>());
  gm::console::ConsoleScope consoleScope(console);
  gm::screen::buildColourRoles(gm::screen::kDefaultColourSlots);
  // The cast holds because the console was made with a HeadlessBackend just above.
  auto& script = static_cast<gm::console::HeadlessBackend&>(console.backend());
  // The four tables are opened before the loop and stay open through it, so these openings are not
  // part of any view's time.
  gm::catalogue::TableUse productTable(gm::cards::kProductsTable, ""), cards(gm::cards::kStockCardsTable, "");
  gm::catalogue::TableUse warehouses(kWarehousesTable, ""), approved(kApprovedPositions, "");
  if (!productTable || !cards || !warehouses || !approved) return 1;
  productTable->setOrder(1);
  double total = 0, worst = 0;
  std::size_t listed = 0;
  for (int view = 0; view < views; ++view) {
    // Steps of 7919 scatter the views: 0, 7919, 15838, and view 13 wraps round to 2947. At full
    // size no product repeats within 100,000 views, as 7919 and 100,000 share no factor. The
    // product is taken in long because an int would overflow after some 271,000 views.
    const std::string index = productIndex(static_cast<int>((static_cast<long>(view) * 7919) % products));
    if (!productTable->seek(Value(index), false, false)) return 1;
    gm::xbase::context().extension<gm::table::WorkAreas>().select(productTable->area());
    // Queued before the call, because the view must find its Esc while it runs; this loop gets
    // control back only once the view is left.
    script.push(gm::console::key::Esc);
    // Started after the seek and the selection of the area, so only the call itself is timed.
    start = Clock::now();
    gm::xbase::functions().call("KLAFUN", {Value("BENCH"), Value(0), Value(""), Value(-1)});
    const double ms = millisecondsSince(start);
    total += ms;
    worst = std::max(worst, ms);
    // Counted outside the timed part by a separate query for the same product, not read off the
    // painted screen.
    listed += gm::cards::warehouseStocks(index, {}).size();
  }
  std::printf("stocks view: %d views, mean %.3f ms, worst %.3f ms, %zu cards listed\n", views, total / views, worst,
              listed);
  // Each product has one card per warehouse, so 200 views must give 1,000 cards. A miss prints
  // FAILED and sets the exit code to 1.
  const bool ok = listed == static_cast<std::size_t>(views) * kWarehouses;
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
