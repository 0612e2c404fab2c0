// The real program gm in a terminal along the repricing's new prices: from
// "4 Przetwarzanie" the repricing menu's item "2 Wprowadzanie nowych cen,
// zestawienia" opens, says that no card was chosen for a repricing yet,
// and the work ends with the terminal given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

class PeriodPathsTest : public ProgramTest {};

TEST_F(PeriodPathsTest, TheNewPricesOfARepricingAreReachedFromTheProcessingMenu) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("4 Przeszacowanie stanów")) << gm.screen();
  gm.type("4");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("2 Wprowadzanie nowych cen, zestawienia")) << gm.screen();
  gm.type("2");
  gm.press("Enter");
  EXPECT_TRUE(gm.waitFor("NIE WYBRANE KARTOTEKI DO PRZECENY !!!")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("P R Z E C E N A")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
