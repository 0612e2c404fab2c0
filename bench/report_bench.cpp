// The turnover reports over the approved documents of a year: the sums per
// warehouse (11) and per warehouse and index (22) over every warehouse,
// then the same with an index range that keeps one group of products (a
// hundredth of them). The data are the demo generator's (products, cards
// and a year of PZ and WZ documents); the work table is written as the
// report writes it. Prints seconds (wall clock and processor), positions
// read per second and the peak memory of the process after each run.
//
// Usage: report_bench [--positions N] [--products M] [--warehouses K]
// Run it under `strace -f -c` for the system calls per position.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/demo/demo_data.h"
#include "warehouse/reports/report_run.h"
#include "warehouse/reports/work_table.h"

namespace {

using Clock = std::chrono::steady_clock;

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::string digits(long value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0, '0') + text;
}

// The processor time of the process so far (user and system), which a
// busy machine disturbs less than the wall clock.
double processorSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool run(const char* title, const char* report, long positions) {
  const Clock::time_point start = Clock::now();
  const double processorStart = processorSeconds();
  const bool done = gm::reports::runReport(report);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double processor = processorSeconds() - processorStart;
  gm::reports::closeWorkTable(report, true);
  std::printf("%-32s %6.2f s (processor %5.2f s)  %10.0f positions/s  peak %ld MB%s\n", title, seconds, processor,
              static_cast<double>(positions) / seconds, peakKilobytes() / 1024, done ? "" : "  FAILED");
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  gm::warehouse::DemoDataSize size{100000, 1000000, 10};
  for (int i = 1; i + 1 < argc; i += 2) {
    const long value = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--positions") == 0) size.positions = value;
    if (std::strcmp(argv[i], "--products") == 0) size.products = value;
    if (std::strcmp(argv[i], "--warehouses") == 0) size.warehouses = static_cast<int>(value);
  }
  gm::testing::DataSetBuilder set;
  const Clock::time_point start = Clock::now();
  const auto written = gm::warehouse::writeDemoData(size, gm::xbase::today(), "1");
  if (!written) {
    std::printf("the demo data were not written\n");
    return 1;
  }
  std::printf("data: %ld products, %ld documents, %ld positions in %.1f s\n", written->products,
              written->documents, written->positions,
              std::chrono::duration<double>(Clock::now() - start).count());
  set.parameter("RODZ_DOK", gm::xbase::Value("O")).parameter("T", gm::xbase::Value("D"));
  if (!gm::documents::openDocumentTables("**", true)) return 1;
  bool ok = run("11 all warehouses", "11", written->positions);
  ok = run("22 all warehouses", "22", written->positions) && ok;
  const int width = gm::catalogue::openedTable(77)->layout().field(gm::catalogue::openedTable(77)->layout().find("SWW")).width;
  set.parameter("F_SWW_O", gm::xbase::Value(digits(1, width)));
  set.parameter("F_SWW_D", gm::xbase::Value(digits(size.products / 100, width)));
  ok = run("11 one product group", "11", written->positions) && ok;
  ok = run("22 one product group", "22", written->positions) && ok;
  return ok ? 0 : 1;
}
