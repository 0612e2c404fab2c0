// The document register tools from the document menu, end to end on the
// demo installation: the price-change report refused on an empty log and
// shown on screen with the log's entries, which it leaves in place.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "platform/table/work_areas.h"
#include "support/settings_dir_scope.h"
#include "warehouse/cards/price_change_log.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

class RegisterToolsTest : public ::testing::Test {
 protected:
  void logEntry(const char* index, double stored, double proposed) {
    inDataSet(installation_.root(), [&] {
      cards::PriceChangeLog log(6);
      ASSERT_TRUE(log.add({xbase::Date::fromYmd(2026, 3, 4), index, "Detal", stored, proposed}));
    });
  }

  int logEntries() {
    int count = 0;
    inDataSet(installation_.root(), [&] {
      ASSERT_TRUE(cards::openPriceChangeLog(6, "APE"));
      count = static_cast<int>(xbase::context().extension<table::WorkAreas>().table(cards::kPriceChangeLogArea)->recordCount());
      catalogue::closeTable(cards::kPriceChangeLogArea);
    });
    return count;
  }

  // The main menu's "3 Obsługa Dokumentów", its "6 Obsługa raportu o zmianie
  // cen w KP", the question answered; the keys after; the menus left.
  std::vector<std::string> report(const char* answer, const std::vector<int>& keys) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    for (const char* choice : {"3", "6"}) {
      run.type(choice);
      run.key(Enter);
    }
    run.key(kSnapshotKey);
    run.type(answer);
    for (int key : keys) run.key(key);
    for (int i = 0; i < 2; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    return run.snapshots();
  }

  Installation installation_;
  testing::SettingsDirScope settings_{installation_.root() + "/registry"};
};

TEST_F(RegisterToolsTest, PriceChangeReportOfAnEmptyLogSaysSo) {
  const auto shots = report("T", {kSnapshotKey, Enter});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Czy drukować raport?")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Brak danych do wydruku")) << shots[1];
}

TEST_F(RegisterToolsTest, PriceChangeReportShowsTheLogOnScreenAndKeepsIt) {
  logEntry("A1", 12.5, 14.25);
  logEntry("B2", 3, 0);
  // No printers installed: the chooser says so; then "Ekran", the preview
  // left and the chooser closed.
  const auto shots = report("T", {Enter, Enter, kSnapshotKey, Esc, Esc});
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[1], "Nowa cena")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "A1")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "12,50         14,25 04.03.2026")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "04.03.2026")) << shots[1];
  EXPECT_EQ(logEntries(), 2);
}

}  // namespace
}  // namespace gm::e2e
