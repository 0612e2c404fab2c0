#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/table/table.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

constexpr int kCtrlY = 25;
constexpr int kProductsTable = 71;

class CardRegisterTest : public ::testing::Test {
 protected:
  // The product file as "index|name" lines, read in a context of its own.
  std::vector<std::string> products() {
    xbase::Context context;
    xbase::ContextScope scope(context);
    catalogue::catalogueState().pathRoot = installation_.root();
    EXPECT_TRUE(catalogue::openTables({20, 21, 22, 23}, ""));
    auto reading = session::readDataSet(1, 1, nullptr);
    for (int n : {20, 21, 22, 23}) catalogue::closeTable(n);
    if (!reading) return {};
    session::DataSetState::current().makeCurrent(reading->record);
    std::vector<std::string> lines;
    catalogue::TableUse use(kProductsTable, "");
    if (!use) return {};
    table::Table& t = *use;
    for (t.first(); !t.eof(); t.skip(1))
      lines.push_back(trim(std::string(t.field(t.layout().find("SWW")).strOr(""))) + "|" +
                      trim(std::string(t.field(t.layout().find("NAZWA")).strOr(""))));
    return lines;
  }

  static std::string trim(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // Main menu "2 Obsługa Kartotek", then the card menu's item.
  static void openCardRegister(ProgramRun& run, const char* item) {
    run.type("2");
    run.key(Enter);
    run.type(item);
    run.key(Enter);
  }

  // From the register's menu: the register, the card menu and the main
  // menu closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
  }

  Installation installation_;
};

TEST_F(CardRegisterTest, ProductIsRefusedAddedAndFoundByAFragmentWithPolishLetters) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openCardRegister(run, "1");
  run.key(kSecondSnapshotKey);
  run.type("D");
  run.key(Enter);
  run.type("AB C");
  run.key(Enter);
  run.key(kSecondSnapshotKey);  // the refusal
  run.key(Enter);
  run.key(kCtrlY);
  run.type("KABEL1");
  for (int i = 0; i < 6; ++i) run.key(Enter);
  run.type(codepage::pl852("Kabel miedziany żółty"));
  run.key(PgDn);
  run.key(Esc);  // no second card
  run.key(console::key::shiftF(12));
  run.type(codepage::pl852("żółt"));
  run.key(Enter);
  run.key(kSecondSnapshotKey);  // the list of names holding the fragment
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0);
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj F-spec Zakończ"));
  EXPECT_TRUE(holds(run.snapshots()[1], "Indeks nie może zawierać spacji")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Nazwa produktu zawiera: ŻÓŁT")) << run.snapshots()[2];
  EXPECT_TRUE(holds(run.snapshots()[2], "KABEL1 KABEL MIEDZIANY ŻÓŁTY")) << run.snapshots()[2];
  EXPECT_EQ(products(), std::vector<std::string>{"KABEL1|" + codepage::pl852("KABEL MIEDZIANY ŻÓŁTY")});
}

}  // namespace
}  // namespace gm::e2e
