// A stock-card report from the report menu: "1 Zestawienia z kartotek",
// "1 Kartoteka Magazynowa", the screen preview in the output chooser, the
// PKWiU report and its variant, the option form confirmed, the preview; run
// again with the same choices, the question about the table left.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "support/settings_dir_scope.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

// Logged in, the warehouse cards' reports chosen from the report menu; the
// keys up to the message that no printers are installed.
void toCardReports(ProgramRun& run, const Installation& installation) {
  run.login("ADMIN", installation.password("ADMIN"));
  run.type("1");  // "1 Zestawienia z kartotek"
  run.key(Enter);
  run.type("1");  // "1 Kartoteka Magazynowa"
  run.key(Enter);
  run.key(Enter);  // no printers installed: the chooser says so
}

// From the preview: the preview, the output chooser, the card reports' menu
// and the main menu closed, the end of work confirmed.
void leaveCardReports(ProgramRun& run) {
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
}

TEST(StockCardReport, PkwiuReportFromTheReportMenu) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  toCardReports(run, installation);
  run.key(kSnapshot);  // the output chooser
  run.key(Enter);         // "Ekran"
  run.key(kSnapshot);  // the report menu
  run.type("B");
  run.key(Enter);
  run.key(kSnapshot);  // its variants: on the screen the first only
  run.key(Enter);
  run.key(kSnapshot);  // the option form
  run.key(PgDn);
  run.key(kSnapshot);  // the preview
  leaveCardReports(run);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_TRUE(holds(shots[0], "Ekran")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "B Sprawozdania wg PKWiU")) << shots[1];
  EXPECT_FALSE(holds(shots[1], "Z Zmiana ceny detalicznej")) << "printed only";
  EXPECT_TRUE(holds(shots[2], "1 Sprawozdanie dla GUS wg PKWiU")) << shots[2];
  EXPECT_FALSE(holds(shots[2], "2 Stany i obroty wg PKWiU")) << "printed only";
  EXPECT_TRUE(holds(shots[3], "PKWiU   od:")) << shots[3];
  // the currency table opens (nothing had it open before): its choice is offered
  EXPECT_TRUE(holds(shots[3], "Waluta:")) << shots[3];
  // the preview ends through the card registers' end hook
  EXPECT_TRUE(holds(shots[4], "Zestawienie wg PKWiU-KM")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "PKWiU")) << shots[4];
  EXPECT_FALSE(holds(shots[4], "Ilo.rozch.")) << shots[4];
}

TEST(StockCardReport, SecondRunWithTheSameChoicesAsksAboutTheLeftTable) {
  Installation installation;
  setModuleParameters({{"MEMWYDR", xbase::Value("N")}});  // work tables outlive the report
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  ProgramRun run(installation);
  toCardReports(run, installation);
  run.key(Enter);  // "Ekran"
  run.type("B");
  run.key(Enter);
  run.key(Enter);
  run.key(PgDn);  // the option form confirmed: the preview
  // the same report with the same choices: the table is left (nothing to
  // remember the first time), the choices remembered, then the question
  for (int again = 0; again < 2; ++again) {
    run.key(Esc);  // back in the output chooser
    run.key(Enter);
    run.type("B");
    run.key(Enter);
    run.key(Enter);
    run.key(PgDn);
  }
  run.key(kSnapshot);  // the question
  run.key(Enter);         // "TAK"
  run.key(kSnapshot);  // the preview
  leaveCardReports(run);
  EXPECT_EQ(run.run({"w"}), 0);
  const auto& shots = run.snapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "To zestawienie było już dla takich warunków")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Naliczyć od nowa?")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Zestawienie wg PKWiU-KM")) << shots[1];
}

}  // namespace
}  // namespace gm::e2e
