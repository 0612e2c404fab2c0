// The real program gm in a terminal along the change menu of approved
// documents: in the approved receipts of a demo whose one receipt was
// posted a year ago, "Kasuj" opens the change menu, whose deletion is
// refused for the month, and "Aktualizuj" opens the header form, left with
// Esc. Nothing is drawn past the screen's edges. The work ends and the
// terminal is given back.
#include <gtest/gtest.h>

#include <optional>

#include "program_fixture.h"

namespace gm::testing {
namespace {

class ApprovedChangesPathTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (IsSkipped()) return;
    withDocuments_.emplace("--products 1 --positions 1");
  }

  // The register's action and the change menu's line for it.
  static void change(TerminalSession& gm, const char* action, const char* line) {
    gm.type(action);
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor(line));
    ASSERT_TRUE(gm.waitFor("Rezygnacja"));
    gm.press("Up");
    gm.press("Enter");
  }

  std::optional<DemoInstallation> withDocuments_;
};

TEST_F(ApprovedChangesPathTest, TheApprovedSetsRegisterOpensTheChangeMenu) {
  TerminalSession gm(in(*withDocuments_));
  logIn(gm, "ADMIN", *withDocuments_);
  for (const char* step : {"3", "3", "2", "1"}) {  // documents, approved, PZ, the demo's warehouse
    gm.type(step);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("GM - Dokumenty zatwierdzone"));
  change(gm, "K", "Kasowanie");
  EXPECT_TRUE(gm.waitFor("Niezgodny miesiąc w pozycjach!"));
  gm.press("Enter");
  change(gm, "A", "Aktualizacja");
  EXPECT_TRUE(gm.waitFor("rezygnacja z aktualizacji"));
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Aktualizuj Kasuj"));
  EXPECT_EQ(gm.drawnPastEdges(), "");
  for (int i = 0; i < 4; ++i) gm.press("Escape");  // the register, the kind menu, the documents, the main menu
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
