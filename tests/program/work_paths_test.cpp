// The real program gm in a terminal along the paths of a working day: the
// product register reached from the card menu. Each path ends the work and
// checks that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, TheCardMenuOpensTheProductRegister) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  gm.type("2");  // "2 Obsługa Kartotek"
  gm.press("Enter");
  gm.type("1");
  gm.press("Enter");
  EXPECT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj F-spec Zakończ"));
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Koniec pracy modułu MAGAZYN ?"));
  gm.press("Enter");
  EXPECT_EQ(gm.waitForExit(), 0);
  EXPECT_TRUE(gm.terminalRestored());
}

}  // namespace
}  // namespace gm::testing
