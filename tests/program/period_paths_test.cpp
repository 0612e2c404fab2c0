// The real program gm in a terminal along the repricing's new prices: from
// "4 Przetwarzanie" the repricing menu's item "2 Wprowadzanie nowych cen,
// zestawienia" opens, says that no card was chosen for a repricing yet,
// and the work ends with the terminal given back; the prompts of the
// choice of cards fit the screen.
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

TEST_F(PeriodPathsTest, TheChoiceOfCardsForARepricingShowsItsWholePrompts) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"4", "4", "1"}) {  // processing, repricing, the choice of cards
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Podaj nr przeceny:")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Opis:")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Nr magazynu:")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Proszę potwierdzić wybór kartotek (t,n)")) << gm.screen();
  gm.type("N");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Indeks   od:")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Ilość zaznaczonych kartotek:")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Wybór kartotek do przeceny")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
