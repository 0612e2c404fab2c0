// The document menu of the approved set (START_REJ with "O"), end to end:
// its items, and its way to the kind menu of the working set; the items
// the menu adds as the module's first menu (mode letters "r" and "o").
#include <gtest/gtest.h>

#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

TEST(DocumentMenus, TheApprovedSetsMenuLeadsToTheWorkingSetsKinds) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  constexpr int kStart = console::key::ctrlF(11);
  run.bindKey(kStart, [] { xbase::functions().call("START_REJ", xbase::ValueList{xbase::Value("O")}); });
  run.login("ADMIN", installation.password("ADMIN"));
  run.key(kStart);
  run.key(kSnapshot);
  run.type("2");  // "2 Dokumenty robocze"
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Esc);  // the kind menu
  run.key(Esc);  // the approved set's menu
  run.key(Esc);  // the main menu
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  for (const char* item : {"1 Dokumenty zatwierdzone", "2 Dokumenty robocze", "3 Wybór magazynu",
                           "4 Obsługa zbiorów tekstowych", "5 Obsługa raportów o zmianie cen w KP"})
    EXPECT_TRUE(holds(run.snapshots()[0], item)) << item << "\n" << run.snapshots()[0];
  EXPECT_FALSE(holds(run.snapshots()[0], "Zatwierdzenie Zbioru Dokumentów")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "1 Wszystkie dokumenty")) << run.snapshots()[1];
  EXPECT_FALSE(holds(run.snapshots()[1], "Różnice inwentaryz.")) << "IW only in the approved set's kinds";
}

TEST(DocumentMenus, AsTheModulesFirstMenuItEndsTheWorkAndOffersTheDataSetsAndTheAdministration) {
  using console::key::Enter;
  const struct {
    const char* mode;
    const char* set;
    bool first;
    const char* dataSetItem;
    std::vector<int> keys;  // after a snapshot of the menu, back in the main menu
    const char* secondShot;
  } cases[] = {
      {"R", "D", false, "7 Wybór zestawu danych", {Esc}, nullptr},
      // The administration menu; the menu then leads back like a submenu.
      {"r", "D", true, "7 Wybór zestawu danych", {'A', Enter, kSnapshot, Esc, Esc}, "1 Parametry systemu"},
      // The end of work asked and confirmed.
      {"o", "O", true, "6 Wybór zestawu danych", {Esc, kSnapshot, Enter}, "Koniec pracy modułu"},
  };
  for (const auto& c : cases) {
    Installation installation;
    const testing::SettingsDirScope settings(installation.root() + "/registry");
    ProgramRun run(installation);
    constexpr int kStart = console::key::ctrlF(11);
    run.bindKey(kStart, [&c] {
      xbase::context().memvars.assign("WYBOR", xbase::Value(c.mode));
      xbase::functions().call("START_REJ", xbase::ValueList{xbase::Value(c.set)});
    });
    run.login("ADMIN", installation.password("ADMIN"));
    run.key(kStart);
    run.key(kSnapshot);
    for (const int key : c.keys) run.key(key);
    run.key(Esc);  // the main menu
    run.key(Enter);
    EXPECT_EQ(run.run({}), 0) << run.screenText();
    const std::vector<std::string>& shots = run.snapshots();
    ASSERT_EQ(shots.size(), c.secondShot ? 2u : 1u) << c.mode << "\n" << run.screenText();
    EXPECT_EQ(holds(shots[0], "0 Zakończenie pracy modułu"), c.first) << c.mode << "\n" << shots[0];
    EXPECT_EQ(holds(shots[0], "0 Powrót"), !c.first) << c.mode;
    EXPECT_EQ(holds(shots[0], c.dataSetItem), c.first) << c.mode;
    EXPECT_EQ(holds(shots[0], "A Administracja"), c.first) << c.mode;
    if (c.secondShot) {
      EXPECT_TRUE(holds(shots[1], c.secondShot)) << shots[1];
    }
  }
}

}  // namespace
}  // namespace gm::e2e
