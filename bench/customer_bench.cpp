// The customer register on 100,000 customers in the headless console, and
// amounts in words:
//   - paging the register (one whole card per page): PgDn pressed 200 times
//     in a register run, the run's opening and closing of its tables
//     included, reported per key;
//   - the incremental search of a customer list in symbol order: six
//     characters typed into a pick list over the customers, each sought as
//     the text grows and the page repainted, reported per key;
//   - amounts in words, as złoty and grosze and as the number line.
// The data set is made in a temporary directory removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "library/customers/amount_words.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_register.h"
#include "library/customers/customer_tables.h"
#include "library/screen/colour_roles.h"
#include "library/screen/pick_list.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"

namespace {

namespace key = gm::console::key;
using gm::xbase::Value;

// Drives the customer register and a pick list by queued keys, and times the conversion of amounts
// to words. The two screen benchmarks share one session, which builds the data set, the console
// and a logged-in user on first use; the amount benchmarks need none of it. Keys are queued before
// the call that reads them, with Esc last so that the screen returns.
constexpr int kCustomers = 100'000;
constexpr int kPageKeys = 200;
constexpr const char* kUnnamedClasses[] = {"04_BA1", "06_DO1", "06_BA6", "06_KAS", "01_BA1", "00_FIN", "08_KBR"};

// Zero padding gives every symbol seven characters, so text order equals number order: 42 becomes
// K000042.
std::string symbolOf(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "K%06d", i);
  return text;
}

class BenchSession {
 public:
  BenchSession() : console_(std::make_unique<gm::console::HeadlessBackend>()) {
    gm::screen::buildColourRoles(gm::screen::kDefaultColourSlots);
    gm::catalogue::ClassDirectories& classes = gm::catalogue::catalogueState().classDirectories;
    const std::string directory = classes.directoryOf("04_BA0");
    // All the listed classes get the directory of 04_BA0, and this is done before any customer
    // table is created.
    for (const char* dataClass : kUnnamedClasses) classes.set(dataClass, directory);
    gm::session::UserSession& user = gm::session::UserSession::current();
    // The user is filled in directly, since no login is run here.
    user.user.number = " 1";
    user.user.levels = std::string(25, '1');
    user.user.stage = gm::session::kLoggedInStage;
    user.moduleNumber = 5;
    if (!gm::customers::createCustomerTables()) throw std::runtime_error("the customer tables were not made");
    fillCustomers();
  }

  gm::console::Console& console() { return console_; }
  // The cast holds because the constructor always gives the console a HeadlessBackend.
  gm::console::HeadlessBackend& script() { return static_cast<gm::console::HeadlessBackend&>(console_.backend()); }

 private:
  static void fillCustomers() {
    if (!gm::catalogue::openTable(gm::customers::kCustomersTable, "E"))
      throw std::runtime_error("the customer table did not open");
    gm::table::Table& customers =
        *gm::xbase::context().extension<gm::table::WorkAreas>().table(gm::customers::kCustomersTable);
    gm::catalogue::TableRecords<gm::customers::Customer> rows(customers);
    for (int i = 0; i < kCustomers; ++i) {
      gm::customers::Customer customer;
      customer.symbol = symbolOf(i);
      customer.name1 = "Firma handlowa nr " + std::to_string(i);
      customer.town = i % 2 ? "WARSZAWA" : "KRAKOW";
      // Gives each customer a different ten-digit number, from 5260000000 to 5260099999; the LL
      // keeps the sum in 64 bits.
      customer.nip = std::to_string(5260000000LL + i);
      rows.append(customer);
    }
    customers.commit();
    gm::catalogue::closeTable(gm::customers::kCustomersTable);
  }

  // Declared first, so the data set exists before the console and the constructor body, and is
  // removed after the console is gone.
  gm::testing::DataSetBuilder set_;
  gm::console::Console console_;
  gm::console::ConsoleScope consoleScope_{console_};
};

// Built on the first call and kept until the program ends. Callers fetch it before their timed
// loop, so filling the 100,000 customers is not measured.
BenchSession& session() {
  static BenchSession instance;
  return instance;
}

void BM_RegisterPageDown(benchmark::State& state) {
  BenchSession& s = session();
  for (auto _ : state) {
    for (int i = 0; i < kPageKeys; ++i) s.script().push(key::PgDn);
    s.script().push(key::Esc);
    if (!gm::customers::runCustomerRegister(s.console())) state.SkipWithError("the register did not open");
  }

  // The closing Esc counts as a key too, which makes 201 per iteration.
  state.SetItemsProcessed(state.iterations() * (kPageKeys + 1));
}
BENCHMARK(BM_RegisterPageDown)->Unit(benchmark::kMillisecond);

void BM_IncrementalSearchKey(benchmark::State& state) {
  BenchSession& s = session();
  if (!gm::catalogue::openTable(gm::customers::kCustomersTable, "")) {
    state.SkipWithError("the customer table did not open");
    return;
  }
  gm::table::Table& customers =
      *gm::xbase::context().extension<gm::table::WorkAreas>().table(gm::customers::kCustomersTable);
  customers.setOrder(1);
  // Field positions are looked up once, so painting a row needs no search by name.
  const int symbol = customers.layout().find("KLIENT"), name = customers.layout().find("NAZWA1");
  gm::screen::PickListOptions options;
  options.rect = gm::console::Rect{3, 2, 21, 60};
  options.search = true;
  options.searchLength = 10;
  options.searchColumn = 2;
  // Prints the table's current record, so it relies on the list having moved the table to the
  // row's record before each call.
  options.paint = [&](int row, char, bool) {
    s.console().screen().write(row, 3, customers.field(symbol).str() + " " + customers.field(name).str(),
                               s.console().colors().standard);
  };
  int typed = 0;
  for (auto _ : state) {
    // The count of typed characters also picks the next customer. At 0 the text is K00000; at 6 it
    // is 6 * 7919 = 47514, so K04751, which ten symbols begin with (K047510 to K047519).
    const std::string wanted = symbolOf((typed * 7919) % kCustomers).substr(0, 6);
    s.script().pushText(wanted);
    s.script().push(key::Esc);
    // Returns to the first record, so each search starts from the same place and not from the last
    // one found.
    customers.first();
    gm::screen::RecordScope scope(customers, Value(), ".T.");
    gm::screen::pickList(s.console(), scope, options);
    typed += static_cast<int>(wanted.size());
  }
  // Counts only the searched characters, six per iteration; the time of opening the list and of
  // Esc is spread over them.
  state.SetItemsProcessed(typed);
  gm::catalogue::closeTable(gm::customers::kCustomersTable);
}
BENCHMARK(BM_IncrementalSearchKey)->Unit(benchmark::kMicrosecond);

// Takes any function from an amount to an optional text; an empty result adds nothing to the
// length.
template <class Words>
void amounts(benchmark::State& state, Words words) {
  double amount = 0;
  std::size_t length = 0;
  for (auto _ : state) {
    // Grows the amount by about 37% a step, 0.77, 1.8249, 3.27 and so on, and restarts at 0.01
    // once it has passed 9e9, so short and long wordings are both measured.
    amount = amount > 9e9 ? 0.01 : amount * 1.37 + 0.77;
    length += words(amount).value_or("").size();
  }
  // Using the summed length keeps the conversions from being optimised away.
  benchmark::DoNotOptimize(length);
  state.SetItemsProcessed(state.iterations());
}

void BM_AmountInZloty(benchmark::State& state) { amounts(state, gm::customers::amountInZloty); }
BENCHMARK(BM_AmountInZloty);

void BM_AmountInWords(benchmark::State& state) { amounts(state, gm::customers::amountInWords); }
BENCHMARK(BM_AmountInWords);

}  // namespace
