// The stock-card reports over the demo generator's cards: the stock per
// index on the warehouse cards (report 1 variant 3) and the reserved stock
// on the product file (report 8, every warehouse card summed per product),
// each computed from the cards and written to its work table, then the
// stock report printed into a print file. With approved positions (a year
// of them, as the demo generator spreads them) also the turnover reports
// that read the positions: the month's turnover with each card's postings
// (report 7) and the year's turnover month by month (report C). Prints
// seconds (and the processor seconds), cards read per second and the peak
// memory of the process after each run.
//
// Usage: card_report_bench [--products M] [--warehouses K] [--positions N]
//                          [--only RUN]
// RUN is one of 1v3, 8, 7, C, print: that run alone (for a profile of it,
// e.g. under `valgrind --tool=callgrind --toggle-collect='*runStockReport*'`).
// Run it under `strace -f -c` for the system calls per card.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "library/catalogue/open_api.h"
#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/session/session_user.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/demo/demo_data.h"
#include "warehouse/reports/stock_cards/stock_report_run.h"

namespace {

using Clock = std::chrono::steady_clock;
using gm::xbase::Value;

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The processor time of the process so far, in user and in system mode,
// which a loaded machine stretches less than the wall clock.
struct ProcessorTime {
  double user = 0, system = 0;
};

ProcessorTime processorTime() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// The run named by --only (none: every run).
const char* onlyRun = nullptr;

bool timed(const char* name, const char* title, long cards, const std::function<bool()>& run) {
  if (onlyRun != nullptr && std::strcmp(onlyRun, name) != 0) return true;
  const Clock::time_point start = Clock::now();
  const ProcessorTime processorStart = processorTime();
  const bool done = run();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const ProcessorTime processorEnd = processorTime();
  std::printf("%-36s %6.2f s (cpu %5.2f s + sys %5.2f s)  %10.0f cards/s  peak %ld MB%s\n", title, seconds,
              processorEnd.user - processorStart.user, processorEnd.system - processorStart.system,
              static_cast<double>(cards) / seconds, peakKilobytes() / 1024, done ? "" : "  FAILED");
  return done;
}

gm::reports::stock_cards::StockReportOptions chosen(gm::testing::DataSetBuilder& set, const char* table,
                                                    const char* report, const char* variant) {
  set.parameter("AKC", Value(table)).parameter("WZEST", Value(report)).parameter("WWERS", Value(variant));
  return gm::reports::stock_cards::StockReportOptions::fromSession();
}

}  // namespace

int main(int argc, char** argv) {
  gm::warehouse::DemoDataSize size{100000, 0, 5};
  for (int i = 1; i + 1 < argc; i += 2) {
    const long value = std::atol(argv[i + 1]);
    if (std::strcmp(argv[i], "--products") == 0) size.products = value;
    if (std::strcmp(argv[i], "--warehouses") == 0) size.warehouses = static_cast<int>(value);
    if (std::strcmp(argv[i], "--positions") == 0) size.positions = value;
    if (std::strcmp(argv[i], "--only") == 0) onlyRun = argv[i + 1];
  }
  gm::testing::DataSetBuilder set;
  // the reports' work tables go into the current directory: the data set's, removed at the end
  const gm::testing::CurrentDirectory inDataSet(set.root());
  const auto written = gm::warehouse::writeDemoData(size, gm::xbase::today(), "1");
  if (!written) {
    std::printf("the demo data were not written\n");
    return 1;
  }
  std::printf("data: %ld products, %ld warehouse cards, %ld approved positions\n", written->products, written->cards,
              written->positions);
  set.parameter("MKCMC", Value(gm::xbase::localTimeText("%y%m")));
  if (!gm::catalogue::openTable(gm::cards::kStockCardsTable, "") ||
      !gm::catalogue::openTable(gm::cards::kProductsTable, ""))
    return 1;
  namespace sc = gm::reports::stock_cards;
  const long cards = written->cards;
  bool ok = timed("1v3", "1v3 stock per index, KM", cards, [&] { return sc::runStockReport(chosen(set, "KM", "1", "3")); });
  ok = timed("8", "8 reserved stock, KC", cards, [&] { return sc::runStockReport(chosen(set, "KC", "8", "1")); }) && ok;
  if (written->positions > 0) {
    ok = timed("7", "7 month's turnover, KM", cards, [&] { return sc::runStockReport(chosen(set, "KM", "7", "1")); }) && ok;
    ok = timed("C", "C year's turnover, KM", cards, [&] { return sc::runStockReport(chosen(set, "KM", "C", "1")); }) && ok;
  }
  gm::session::UserSession::current().moduleNumber = 5;
  gm::output::PrinterList::current().loaded = true;
  set.parameter("T", Value("D"));
  ok = timed("print", "1v3 computed and printed to a file", cards, [&] {
    const sc::StockReportOptions options = chosen(set, "KM", "1", "3");
    gm::xbase::FunctionOverrides hooks;
    hooks.add("STARTWYDR", [&](gm::xbase::Args&) {
      if (!sc::runStockReport(options)) gm::xbase::context().memvars.assign("TWYB", Value("R"));
      return Value();
    });
    hooks.add("KONWYDR", [](gm::xbase::Args&) { return gm::xbase::functions().call("KONWYDKA", gm::xbase::ValueList{}); });
    if (!gm::output::directOutputToFile(set.file("STANY.PRN"), false)) return false;
    gm::output::printReport({"Stany", "KA", {}});
    return gm::output::endOutputToFile();
  }) && ok;
  return ok ? 0 : 1;
}
