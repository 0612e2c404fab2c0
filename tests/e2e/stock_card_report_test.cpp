// A stock-card report from the report menu: "1 Zestawienia z kartotek",
// "1 Kartoteka Magazynowa", the screen preview in the output chooser, the
// PKWiU report and its variant, the option form confirmed, the preview.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

TEST(StockCardReport, PkwiuReportFromTheReportMenu) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("1");  // "1 Zestawienia z kartotek"
  run.key(Enter);
  run.type("1");  // "1 Kartoteka Magazynowa"
  run.key(Enter);
  run.key(Enter);         // no printers installed: the chooser says so
  run.key(kSnapshotKey);  // the output chooser
  run.key(Enter);         // "Ekran"
  run.key(kSnapshotKey);  // the report menu
  run.type("B");
  run.key(Enter);
  run.key(kSnapshotKey);  // its variants: on the screen the first only
  run.key(Enter);
  run.key(kSnapshotKey);  // the option form
  run.key(PgDn);
  run.key(kSnapshotKey);  // the preview
  run.key(Esc);
  run.key(Esc);
  run.key(Esc);
  run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(holds(shots[0], "Ekran")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "B Sprawozdania wg PKWiU")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Z Zmiana ceny detalicznej")) << "printed only";
  EXPECT_TRUE(holds(shots[2], "1 Sprawozdanie dla GUS wg PKWiU")) << shots[2];
  EXPECT_FALSE(holds(shots[2], "2 Stany i obroty wg PKWiU")) << "printed only";
  EXPECT_TRUE(holds(shots[3], "PKWiU   od:")) << shots[3];
  // the preview ends through the card registers' end hook
  EXPECT_TRUE(holds(shots[4], "Sprawozdanie dla GUS-KM")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "PKWiU")) << shots[4];
  EXPECT_FALSE(holds(shots[4], "Ilo.rozch.")) << shots[4];
}

}  // namespace
}  // namespace gm::e2e
