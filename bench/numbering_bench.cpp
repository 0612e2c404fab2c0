// Numbering and price levels on real tables.
//
// Draws: P processes (default 4) draw N numbers each (default 1,000) from
// one counter at once, each with the counters and both header tables open
// as the document register keeps them, each number under the counters
// table's lock and put on disk; the drawn numbers are checked for
// duplicates and the rate of the whole run is printed.
// Levels: 100,000 products (default) written in bulk, then every product's
// price levels recomputed for a receipt and written back through the field
// map, under the table's lock.
//
// Usage: numbering_bench [--draws N] [--processes P] [--products M]
// Run it under `strace -f -c` for the system calls per draw.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "support/data_set_builder.h"
#include "support/temp_dir.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/price_levels.h"
#include "warehouse/documents/numbering.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool drawInChildren(gm::testing::DataSetBuilder& set, int processes, int draws) {
  const gm::documents::CounterKey counter{"M", "  1", "PZ", '+'};
  set.parameter("PRNTF", gm::xbase::Value(600.0));
  std::vector<pid_t> children;
  const Clock::time_point start = Clock::now();
  for (int p = 0; p < processes; ++p) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // A workstation keeps the register's tables open while it numbers documents.
      for (int table : {gm::documents::kCountersTable, 76, 78})
        if (!gm::catalogue::openTable(table, "")) ::_exit(1);
      std::ofstream out(set.file("drawn" + std::to_string(p) + ".txt"));
      for (int i = 0; i < draws; ++i) out << gm::documents::drawNumber(counter) << "\n";
      out.close();
      ::_exit(0);
    }
    children.push_back(pid);
  }
  bool ok = true;
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  const double seconds = secondsSince(start);
  std::set<std::string> drawn;
  long total = 0;
  for (int p = 0; p < processes; ++p) {
    std::ifstream in(set.file("drawn" + std::to_string(p) + ".txt"));
    for (std::string line; std::getline(in, line); ++total)
      if (line == gm::documents::kNoNumber || !drawn.insert(line).second) ok = false;
  }
  std::printf("draws: %d processes x %d: %ld numbers, %zu distinct, %.3f s, %.0f draws/s%s\n", processes, draws,
              total, drawn.size(), seconds, static_cast<double>(total) / seconds, ok ? "" : "  FAILED");
  return ok && total == static_cast<long>(processes) * draws;
}

bool recomputeLevels(gm::testing::DataSetBuilder& set, int products) {
  using gm::cards::ProductCard;
  set.rateCode("D20", 20).rateCode("V23", 23);
  {
    gm::catalogue::TableUse table(gm::cards::kProductsTable, "X");
    if (!table) return false;
    gm::catalogue::RecordMap<ProductCard> map(table->layout());
    ProductCard product;
    product.retailMargin = "20";
    product.vatCode = "23";
    product.levelFlags = "1111111111";
    product.levels = {10, 12, 0, 15, 0};
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < products; ++i) {
      product.index = std::to_string(100000 + i);
      table->appendBlank();
      map.write(*table, product);
    }
    table->commit();
    std::printf("products written: %d, %.3f s\n", products, secondsSince(start));
  }
  gm::cards::LevelSettings levels;
  levels.levels[1] = {'D', 'M', false, "HURT"};
  levels.levels[3] = {'D', 'N', true, "DETAL"};
  const gm::cards::CardPosting receipt{gm::documents::DocumentKind::PZ, '+', 1, 5, 11,
                                       gm::xbase::Date::fromYmd(2024, 3, 5), true, false, {}};
  gm::catalogue::TableUse table(gm::cards::kProductsTable, "");
  if (!table || !table->lockFile()) return false;
  gm::catalogue::RecordMap<ProductCard> map(table->layout());
  gm::cards::ProductRates rates{20, 0, 0, 23};
  const Clock::time_point start = Clock::now();
  long changed = 0;
  table->setOrder(0);
  for (table->first(); table->valid(); table->next()) {
    ProductCard product = map.read(*table);
    const auto changes = gm::cards::levelChanges(product, receipt, levels, rates);
    product = gm::cards::withLevelChanges(std::move(product), changes, receipt.documentDate);
    map.write(*table, product);
    ++changed;
  }
  table->commit();
  table->unlockAll();
  const double seconds = secondsSince(start);
  std::printf("levels recomputed: %ld products, %.3f s, %.0f products/s\n", changed, seconds,
              static_cast<double>(changed) / seconds);
  return changed == products;
}

int valueOf(int argc, char** argv, const std::string& option, int fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == option) return std::stoi(argv[i + 1]);
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  // Everything the run writes, the data set's template included, stays here.
  const gm::testing::TempDir scratch;
  ::setenv("GM_TEST_TMP", scratch.path().c_str(), 1);
  gm::testing::DataSetBuilder set;
  const bool drawn = drawInChildren(set, valueOf(argc, argv, "--processes", 4), valueOf(argc, argv, "--draws", 1000));
  const bool levels = recomputeLevels(set, valueOf(argc, argv, "--products", 100000));
  return drawn && levels ? 0 : 1;
}
