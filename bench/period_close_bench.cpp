// The month close and the JPK_MAG export on the demo generator's data
// (products, cards with a month's turnover and a year of approved PZ and
// WZ documents): the close of the newest month rolling and rewriting every
// product and stock card, then the JPK
// file of one warehouse over the whole year from the approved set and an
// archive holding a copy of it. Prints seconds, positions per second and
// the peak memory of the process after each run.
//
// Usage: period_close_bench [--positions N] [--products M] [--warehouses K]
// Run it under `strace -f -c` for the system calls per position.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_tables.h"
#include "library/session/session_user.h"
#include "platform/native/directories.h"
#include "platform/native/file_copy.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/demo/demo_data.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/jpk/jpk_export.h"
#include "warehouse/periods/close/month_close.h"

namespace {

using Clock = std::chrono::steady_clock;

long peakKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void report(const char* title, Clock::time_point start, long positions, bool done) {
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%-36s %6.2f s  %10.0f positions/s  peak %ld MB%s\n", title, seconds,
              static_cast<double>(positions) / seconds, peakKilobytes() / 1024, done ? "" : "  FAILED");
}

// The warehouse of the first approved position.
std::string firstWarehouse() {
  gm::catalogue::TableUse positions(77, "");
  if (!positions || positions->recordCount() == 0) return {};
  positions->goTo(1);
  return std::string(positions->field(positions->layout().find("MAGAZYN")).strOr(""));
}

// Gives every product and stock card a month's receipt and issue of one
// unit each, so that the close changes every card (the demo data leave the
// period sums empty). The orders read none of these fields.
void giveEveryCardMonthTurnover() {
  for (const int number : {gm::cards::kProductsTable, gm::cards::kStockCardsTable}) {
    gm::catalogue::TableUse cards(number, "X");
    if (!cards) continue;
    cards->closeOrders();
    const gm::table::RecordLayout& layout = cards->layout();
    std::vector<std::pair<int, double>> sums;
    for (const char* name : {"PRZYM_IL", "ROZM_IL", "PRZYR_IL", "ROZR_IL", "PRZYM_WAR", "ROZM_WAR"}) {
      if (const int field = layout.find(name); field >= 0) sums.emplace_back(field, 1.0);
    }
    for (cards->first(); cards->valid(); cards->next()) {
      for (const auto& [field, value] : sums) cards->setField(field, gm::xbase::Value(value));
    }
    cards->commit();
  }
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
  const gm::xbase::Date today = gm::xbase::today();
  const auto written = gm::warehouse::writeDemoData(size, today, "1");
  if (!written) {
    std::printf("the demo data were not written\n");
    return 1;
  }
  giveEveryCardMonthTurnover();
  std::printf("data: %ld products, %ld cards, %ld positions\n", written->products, written->cards,
              written->positions);
  char month[8];
  std::snprintf(month, sizeof month, "%02d%02d", today.year() % 100, today.month());
  set.parameter("MKCMC", gm::xbase::Value(month)).parameter("MEMKM", gm::xbase::Value("T"));
  set.parameter("MEMOMC", gm::xbase::Value(0.0));
  gm::session::UserSession::current().user.levels = std::string(25, '1');
  gm::session::UserSession::current().user.stage = gm::session::kLoggedInStage;
  gm::session::UserSession::current().moduleNumber = 1;
  set.dialogs().answers = {2, 1};
  Clock::time_point start = Clock::now();
  gm::periods::closeMonth();
  report("month close (roll of every card)", start, written->positions,
         set.context().memvars.find("MKCMC")->strOr("") != month);

  const std::string warehouse = firstWarehouse();
  gm::catalogue::ClassDirectories& classes = set.context().extension<gm::catalogue::CatalogueState>().classDirectories;
  for (const char* dataClass : {"04_BA1", "06_DO1", "06_BA6", "06_KAS", "01_BA1", "00_FIN", "08_KBR"}) {
    classes.set(dataClass, classes.directoryOf("04_BA0"));
  }
  gm::customers::createCustomerTables();
  const std::string archive = set.root() + "/DANE/F01/ARCH/";
  gm::native::createDirectories(archive);
  gm::native::copyFileDurably(set.file("OBRN.DBF"), archive + "OBRN.DBF");
  gm::native::copyFileDurably(set.file("OBRP.DBF"), archive + "OBRP.DBF");
  classes.set("09_MAG", "\\DANE\\F01\\ARCH\\");
  for (const int table : {81, 82}) {
    gm::catalogue::openTable(table, "X");
    gm::catalogue::closeTable(table);
  }
  gm::jpk::ExportAnswers answers;
  answers.from = today.plusDays(-400);
  answers.to = today;
  answers.warehouse = warehouse;
  answers.warehouseName = "Magazyn";
  answers.scope = gm::jpk::Scope::Both;
  answers.subject = {"1234567890", "Firma", "", "PL", "w", "p", "g", "", "1", "", "m", "00-001", "p", "1435", false};
  answers.path = set.root() + "/bench.xml";
  answers.created = {today, 12, 0, 0};
  start = Clock::now();
  std::vector<std::string> missing;
  const bool exported = gm::jpk::writeJpkMag(answers, missing) == gm::jpk::ExportResult::Written;
  report("JPK_MAG of one warehouse, both sets", start, 2 * written->positions / size.warehouses, exported);
  return 0;
}
