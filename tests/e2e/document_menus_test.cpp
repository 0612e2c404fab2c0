// The document menu of the approved set (START_REJ with "O"), end to end:
// its items, and its way to the kind menu of the working set.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "platform/console/keys.h"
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

}  // namespace
}  // namespace gm::e2e
