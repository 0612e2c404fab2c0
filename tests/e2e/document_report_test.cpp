// A document report from the report menu: "2 Wydruki z obrotów", the
// screen preview in the output chooser, the report menu and its sub-menu,
// the filter form confirmed, and the preview of the sums per warehouse.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

TEST(DocumentReport, WarehouseSumsFromTheReportMenu) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("2");          // "2 Wydruki z obrotów"
  run.key(Enter);
  run.key(Enter);         // no printers installed: the chooser says so
  run.key(kSnapshot);  // the output chooser
  run.key(Enter);         // "Ekran"
  run.key(kSnapshot);  // the report menu
  run.type("1");
  run.key(Enter);
  run.key(kSnapshot);  // its sub-menu
  run.type("1");
  run.key(Enter);
  run.key(kSnapshot);  // the filter form
  run.key(PgDn);
  run.key(kSnapshot);  // the preview
  run.key(Esc);
  run.key(Esc);
  run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(holds(shots[0], "Ekran")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "1 Zestawienie obrotów wg magazynów i rodz. dok.")) << shots[1];
  EXPECT_TRUE(holds(shots[1], "8 PZ/PW - dostawy nierozchodowane"));
  EXPECT_TRUE(holds(shots[2], "1 Obroty sumaryczne magazynów wart.")) << shots[2];
  EXPECT_TRUE(holds(shots[3], "Nr dok. od")) << shots[3];
  EXPECT_TRUE(holds(shots[3], "Warunki zestawienia")) << shots[3];
  EXPECT_TRUE(holds(shots[4], "Przeglądanie obrotów - Sumy na Magazyn")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "Waluta: ")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "Ogółem:")) << shots[4];
}

}  // namespace
}  // namespace gm::e2e
