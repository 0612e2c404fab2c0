// Approval of a whole warehouse's working documents, single user: 10,000
// working positions (1,000 documents of 10: receipts of 3 and issues of 2,
// alternately) over 2,000 products in 5 warehouses, each card holding 1,000
// at 5.00 (in 20 lots of 50 under lot valuation), approved warehouse by
// warehouse under each valuation method with the lock registry closed and
// open; and the same data approved by run mode M (login, warehouse "1":
// 2,000 positions, lot valuation) on a headless console. Reported as
// positions per second. The size argument scales the data (1 = the full
// size) for a quick look or a run under `strace -f -c`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "e2e/entry_session.h"
#include "library/catalogue/lock_registry.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/scripted_dialogs.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/approval_run.h"
#include "warehouse/demo/bulk_table.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"

namespace {

using gm::xbase::Value;
using Clock = std::chrono::steady_clock;

constexpr int kWarehouses = 5;
// Tied to the lot quantity in writeData: 20 lots times 50.0 must equal the 1000.0 written as each
// card's stock, so change the two together.
constexpr int kLotsPerCard = 20;
constexpr int kPositionsPerDocument = 10;

struct Size {
  int products = 2000;
  int positions = 10000;
};

// Both numbers are divided with truncation: a divisor of 10 gives 200 products and 1,000
// positions. The divisor must not be 0.
Size scaled(long divisor) { return {2000 / static_cast<int>(divisor), 10000 / static_cast<int>(divisor)}; }

// The cards, the lots, the documents and the approval requests all take their code from here, so
// they match on the same text.
std::string warehouseCode(int w) { return gm::cards::warehouseCode(std::to_string(w)); }
std::string productIndex(int p) {
  char text[16];
  std::snprintf(text, sizeof text, "B%05d", p);
  return text;
}
// Two digits of the current year, a slash and seven digits: document 1 in 2031 is "31/0000001".
std::string documentNumber(int d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%07d", gm::xbase::today().year() % 100, d);
  return text;
}

// The benchmark's data in the installation's data set, written in bulk.
bool writeData(const std::string& root, const Size& size, bool lots) {
  // The context and its scope are local to the writing; ApproveWarehouses makes its own context
  // afterwards and selects the data set again.
  gm::xbase::Context context;
  gm::xbase::ContextScope scope(context);
  gm::testing::useFirstDataSet(root);
  const gm::xbase::Date today = gm::xbase::today();
  {
    // The column list fixes the order of the values in every append to that table, so a column
    // added here needs its value at the same place there. The block ends these three tables before
    // the lots and documents are begun.
    gm::warehouse::BulkTable warehouses(83, {"KOD"});
    gm::warehouse::BulkTable products(71, {"SWW", "NAZWA", "TOWAR", "CENAAKT", "STANAKT", "ZMCEN"});
    gm::warehouse::BulkTable cards(72, {"WYR", "MAGAZYN", "SWW", "STANAKT", "WARTAKT", "CENAAKT", "STANM_IL"});
    if (!warehouses.valid() || !products.valid() || !cards.valid()) return false;
    for (int w = 1; w <= kWarehouses; ++w) warehouses.append({Value(std::string("M ").append(std::to_string(w)))});
    for (int p = 0; p < size.products; ++p) {
      // The product's stock is the sum of its cards: 1000.0 in each of 5 warehouses makes 5000.0.
      // The card's 5000.0 below is a value instead, 1000.0 at 5.0.
      products.append({Value(productIndex(p)), Value("Towar"), Value("T"), Value(5.0),
                       Value(1000.0 * kWarehouses), Value("0000000000")});
      for (int w = 1; w <= kWarehouses; ++w)
        cards.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(1000.0), Value(5000.0),
                      Value(5.0), Value(1000.0)});
    }
    if (!warehouses.finish() || !products.finish() || !cards.finish()) return false;
  }
  if (lots) {
    gm::warehouse::BulkTable table(73, {"WYR", "MAGAZYN", "SWW", "NRKOL", "STANAKT", "CENAZA"});
    if (!table.valid()) return false;
    for (int p = 0; p < size.products; ++p)
      for (int w = 1; w <= kWarehouses; ++w)
        for (int l = 1; l <= kLotsPerCard; ++l) {
          char number[16];
          // The number is padded with spaces to three places, "R11  1" to "R11 20", so the lots of
          // a card sort as text in the order of their numbers.
          std::snprintf(number, sizeof number, "R11%3d", l);
          table.append({Value("M"), Value(warehouseCode(w)), Value(productIndex(p)), Value(number), Value(50.0),
                        Value(5.0)});
        }
    if (!table.finish()) return false;
  }
  gm::warehouse::BulkTable headers(78, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "DATAD"});
  gm::warehouse::BulkTable positions(
      79, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "POZYCJA", "DATAD", "SWW", "ILOSC", "CENA"});
  if (!headers.valid() || !positions.valid()) return false;
  // A remainder is dropped: only whole documents of 10 positions are written.
  const int documents = size.positions / kPositionsPerDocument;
  for (int d = 0; d < documents; ++d) {
    // The number of warehouses is odd, so each warehouse gets both kinds in turn: warehouse 1 has
    // documents 0, 5, 10, that is a receipt, an issue, a receipt. With an even number a warehouse
    // would get one kind only.
    const bool receipt = d % 2 == 0;
    const Value warehouse(warehouseCode(d % kWarehouses + 1));
    const Value kind(receipt ? "PZ" : "WZ"), sign(receipt ? "+" : "-"), number(documentNumber(d + 1));
    headers.append({Value("M"), warehouse, kind, sign, number, Value(today)});
    // The documents walk through the products in order and start again. At full size product 0
    // comes in documents 0, 200, 400, 600 and 800, all receipts in warehouse 1, and product 10 in
    // documents 1, 201 and so on, all issues in warehouse 2. A card is therefore issued at most 5
    // times 2 out of its 1000, and no issue runs short of stock.
    for (int i = 0; i < kPositionsPerDocument; ++i)
      positions.append({Value("M"), warehouse, kind, sign, number, Value(gm::documents::positionNumber(i + 1)),
                        Value(today), Value(productIndex((d * kPositionsPerDocument + i) % size.products)),
                        Value(receipt ? 3.0 : 2.0), Value(5.0)});
  }
  return headers.finish() && positions.finish();
}

// Answers every question with its first button.
class FirstButton final : public gm::documents::ApprovalPort {
 public:
  // The answer is the same whatever the question and its buttons, so the run never waits for a
  // user.
  int ask(std::string_view, const std::vector<std::string>&, int) override { return 1; }
  void notice(std::string_view, double) override {}
  void openBox(std::string_view) override {}
  void showPosition(std::string_view, std::string_view) override {}
  void closeBox() override {}
  bool stopRequested() override { return false; }
  bool report(std::string_view, bool) override { return false; }
  void errorList(std::string_view, const std::vector<std::string>&) override {}
};

// Sets up what the approval reads from the session. It works on the current context, so the caller
// must have its ContextScope in place first.
void declareSession(const char* method) {
  gm::xbase::MemvarStore& memvars = gm::xbase::context().memvars;
  gm::warehouse::declareModuleParameters();
  gm::warehouse::computeDisplayWidthsFromPatternTable();
  const gm::xbase::Date today = gm::xbase::today();
  char month[8];
  // Year and month as four digits: March 2031 gives "3103".
  std::snprintf(month, sizeof month, "%02d%02d", today.year() % 100, today.month());
  // Assigned after declareModuleParameters, so that these values are the ones in force during the
  // run.
  for (const auto& [name, value] : {std::pair{"MKCKMCENA", Value(method)}, std::pair{"MKCMC", Value(month)},
                                    std::pair{"PRNTR", Value(5.0)}, std::pair{"PRNTF", Value(5.0)}}) {
    memvars.declarePublic(name);
    memvars.assign(name, value);
  }
}

// Approves every warehouse; the positions per second.
void ApproveWarehouses(benchmark::State& state, const char* method) {
  const bool registry = state.range(0) != 0;
  const Size size = scaled(state.range(1));
  long approved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {  // the data set is made, and removed again, with the clock stopped
      // Declared first in the block and so destroyed last, after the context that works on its
      // files.
      gm::e2e::Installation installation;
      // Only method "R" gets the lot table; the other two methods run without lot rows.
      if (!writeData(installation.root(), size, std::string(method) == "R")) {
        state.SkipWithError("the data were not written");
        break;
      }
      gm::xbase::Context context;
      gm::xbase::ContextScope scope(context);
      gm::testing::useFirstDataSet(installation.root());
      // The registry's file is made on the first opening: its question is
      // answered with "Tak".
      gm::testing::ScriptedDialogs dialogs;
      context.setDialogPort(&dialogs);
      declareSession(method);
      if (registry) {
        // The holder is set before the registry is opened.
        gm::catalogue::lockRegistry().setHolder({static_cast<long>(::getpid()), "BENCH"});
        if (!gm::catalogue::lockRegistry().open("")) {
          state.SkipWithError("the lock registry was not opened");
          break;
        }
      }
      FirstButton port;
      // The clock runs over the five approvals only; the data, the session and the registry's
      // opening are already done.
      state.ResumeTiming();
      for (int w = 1; w <= kWarehouses; ++w) {
        gm::documents::ApprovalRequest request;
        request.warehouse = warehouseCode(w);
        request.ask = false;
        const gm::documents::ApprovalOutcome outcome = gm::documents::runApproval(port, request);
        approved += outcome.counts.approved;
        // The loop goes on to the remaining warehouses, but the benchmark is reported as an error
        // and not as a speed.
        if (outcome.counts.failed > 0) state.SkipWithError("positions failed");
      }
      // Stopped before the block ends, so that closing the registry and removing the data set are
      // not measured.
      state.PauseTiming();
      gm::catalogue::lockRegistry().close();
    }
    // The library expects a running timer when an iteration ends, and the next one begins by
    // pausing it.
    state.ResumeTiming();
  }
  // kIsRate divides the total by the measured time, which turns the count into positions per
  // second.
  state.counters["positions"] = benchmark::Counter(static_cast<double>(approved), benchmark::Counter::kIsRate);
}
// Each method runs four times: registry closed and open, at full size and at a tenth. One
// iteration is enough, as each has to write its whole data set anew.
BENCHMARK_CAPTURE(ApproveWarehouses, Average, "S")
    ->ArgNames({"registry", "scale"})->ArgsProduct({{0, 1}, {1, 10}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ApproveWarehouses, FixedPrice, "E")
    ->ArgNames({"registry", "scale"})->ArgsProduct({{0, 1}, {1, 10}})->Iterations(1)->Unit(benchmark::kMillisecond);
// "R" is the text ApproveWarehouses compares with to decide on writing the lots.
BENCHMARK_CAPTURE(ApproveWarehouses, Lots, "R")
    ->ArgNames({"registry", "scale"})->ArgsProduct({{0, 1}, {1, 10}})->Iterations(1)->Unit(benchmark::kMillisecond);

// Run mode M on the installation: login, warehouse 1, the end message.
void ModeM(benchmark::State& state) {
  const Size size = scaled(state.range(0));
  long approved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gm::e2e::Installation installation;
    if (!writeData(installation.root(), size, true)) {
      state.SkipWithError("the data were not written");
      break;
    }
    gm::e2e::ProgramRun run(installation);
    // The keys are given in the order the program will ask for them, before it is started by
    // run.run below.
    run.login("ADMIN", installation.password("ADMIN"));
    run.key(gm::console::key::Enter);  // the end message
    // Unlike in ApproveWarehouses, the measured part includes the program's start and login.
    state.ResumeTiming();
    if (run.run({"M", "1"}) != 0) state.SkipWithError("mode M failed");
    // Derived from the size and not read from the program: the documents go round the warehouses
    // evenly, so warehouse 1 has a fifth, 2,000 of 10,000.
    approved += size.positions / kWarehouses;
  }
  state.counters["positions"] = benchmark::Counter(static_cast<double>(approved), benchmark::Counter::kIsRate);
}
BENCHMARK(ModeM)->ArgName("scale")->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
