// The card maintenance walks on a full-size data set: 100,000 products with
// a stock card in each of 5 warehouses (500,000 cards), every 100th product
// with a stock out of step with its cards, and 10,000 working documents of
// 3 reserving positions each, every 50th card's REZWZ out of step.
//   - the product-sum check (KAKONTR's walk) over both tables;
//   - its repair of the products found, each under its lock as a card unit;
//   - the check run again (nothing found);
//   - the recount of reservations from the documents over every card, and
//     its repair.
// Each line prints the seconds, the cards per second and the peak memory of
// the process so far. The size argument divides the data (1 = full size).
//
// Usage: card_maintenance_bench [--divisor N]
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "library/session/session_user.h"
#include "support/data_set_builder.h"
#include "support/temp_dir.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/document_reservations.h"
#include "warehouse/cards/product_sum_checks.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/demo/bulk_table.h"

namespace {

using Clock = std::chrono::steady_clock;
using gm::xbase::Value;

constexpr int kWarehouses = 5;
constexpr int kPositionsPerDocument = 3;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

long peakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void report(const char* title, Clock::time_point start, long cards, std::size_t found) {
  const double seconds = secondsSince(start);
  std::printf("%-34s %7.2f s  %10.0f cards/s  found %7zu  peak %ld MB\n", title, seconds,
              static_cast<double>(cards) / seconds, found, peakMegabytes());
}

std::string productIndex(int p) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", p);  // the index fits the narrowest index field
  return text;
}

std::string warehouseCode(int w) { return gm::cards::warehouseCode(std::to_string(w)); }

bool writeData(int products, int documents) {
  gm::warehouse::BulkTable productRows(gm::cards::kProductsTable, {"SWW", "TOWAR", "STANAKT", "STANM_IL"});
  gm::warehouse::BulkTable cards(gm::cards::kStockCardsTable, {"WYR", "MAGAZYN", "SWW", "STANAKT", "STANM_IL", "REZWZ"});
  gm::warehouse::BulkTable positions(79, {"WYR", "MAGAZYN", "SWW", "WSK_REZ", "RODZDOK", "PRZYROZ", "ILOSC"});
  if (!productRows.valid() || !cards.valid() || !positions.valid()) return false;
  const int cardCount = products * kWarehouses;
  for (int p = 0; p < products; ++p) {
    const double stock = 10.0 * kWarehouses + (p % 100 == 0 ? 1 : 0);
    productRows.append({Value(productIndex(p)), Value("T"), Value(stock), Value(stock)});
    for (int w = 1; w <= kWarehouses; ++w) {
      const int card = p * kWarehouses + (w - 1);
      // The positions below put 1 on each of the first cards; every 50th card says otherwise.
      const double reserved = (card < documents * kPositionsPerDocument ? 1.0 : 0.0) + (card % 50 == 0 ? 2.0 : 0.0);
      cards.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(10.0), Value(10.0), Value(reserved)});
    }
  }
  for (int position = 0; position < documents * kPositionsPerDocument && position < cardCount; ++position) {
    const int p = position / kWarehouses, w = position % kWarehouses + 1;
    positions.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value("T"), Value("WZ"), Value("-"),
                      Value(1.0)});
  }
  return productRows.finish() && cards.finish() && positions.finish();
}

int valueOf(int argc, char** argv, const std::string& option, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == option) return std::stoi(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int divisor = valueOf(argc, argv, "--divisor", 1);
  const int products = 100'000 / divisor, documents = 10'000 / divisor;
  const long cardCount = static_cast<long>(products) * kWarehouses;
  const gm::testing::TempDir scratch;
  ::setenv("GM_TEST_TMP", scratch.path().c_str(), 1);
  gm::testing::DataSetBuilder set;
  gm::session::UserSession& user = gm::session::UserSession::current();  // may repair
  user.moduleNumber = 5;
  user.user.levels = std::string(25, '1');
  Clock::time_point start = Clock::now();
  if (!writeData(products, documents)) return 1;
  std::printf("data: %d products, %ld cards, %d documents written in %.2f s\n", products, cardCount, documents,
              secondsSince(start));

  start = Clock::now();
  const gm::cards::ProductSumWalk walk = gm::cards::findProductSumDisagreements();
  report("product sums: check", start, cardCount, walk.findings.size());
  start = Clock::now();
  const std::vector<bool> repaired = gm::cards::repairProductSums(walk.findings);
  report("product sums: repair", start, cardCount, repaired.size());
  start = Clock::now();
  const gm::cards::ProductSumWalk again = gm::cards::findProductSumDisagreements();
  report("product sums: check after repair", start, cardCount, again.findings.size());

  const gm::cards::ReservationSources sources;
  start = Clock::now();
  const auto reservations = gm::cards::findDocumentReservationDisagreements(sources);
  if (!reservations) return 1;
  report("reservations: check", start, cardCount, reservations->size());
  start = Clock::now();
  const auto failed = gm::cards::repairDocumentReservations(*reservations, sources);
  report("reservations: repair", start, cardCount, reservations->size() - failed.size());
  const bool ok = walk.findings.size() == static_cast<std::size_t>((products + 99) / 100) && again.findings.empty() &&
                  reservations->size() == static_cast<std::size_t>((cardCount + 49) / 50) && failed.empty();
  std::printf("%s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
