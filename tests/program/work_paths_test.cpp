// The real program gm in a terminal along the paths of a working day: the
// product, stock-card and customer registers reached from the card menu, a
// product card and a customer added and found again on the screen. Each
// path ends the work and checks that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

class WorkPathsTest : public ProgramTest {
 protected:
  // "2 Obsługa Kartotek" and the card menu's item.
  static void openFromCardMenu(TerminalSession& gm, const char* item) {
    gm.type("2");
    gm.press("Enter");
    gm.type(item);
    gm.press("Enter");
  }
  // The register, the card menu and the main menu closed, the end of work confirmed.
  static void leave(TerminalSession& gm) {
    for (int i = 0; i < 3; ++i) gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("Koniec pracy modułu MAGAZYN ?"));
    gm.press("Enter");
    EXPECT_EQ(gm.waitForExit(), 0);
    EXPECT_TRUE(gm.terminalRestored());
  }
};

TEST_F(WorkPathsTest, TheCardMenuOpensEachRegister) {
  const struct {
    const char* item;
    const char* shown;
  } cases[] = {{"1", "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj F-spec Zakończ"},
               {"2", "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj F-spec Zakończ"},
               {"3", "EWIDENCJA KLIENTÓW"}};
  for (const auto& c : cases) {
    TerminalSession gm(inInstallation());
    logIn(gm, "ADMIN");
    openFromCardMenu(gm, c.item);
    EXPECT_TRUE(gm.waitFor(c.shown)) << c.item;
    leave(gm);
  }
}

TEST_F(WorkPathsTest, AProductCardIsAddedAndShown) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openFromCardMenu(gm, "1");
  ASSERT_TRUE(gm.waitFor("Dopisz"));
  gm.type("D");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Indeks"));
  gm.type("KABEL1");
  for (int i = 0; i < 6; ++i) gm.press("Enter");
  gm.type("Kabel miedziany");
  gm.press("PageDown");
  gm.press("Escape");  // no stock card
  EXPECT_TRUE(gm.waitFor("KABEL MIEDZIANY"));
  leave(gm);
}

TEST_F(WorkPathsTest, ACustomerIsAddedWithTheAccountOfItsLetter) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openFromCardMenu(gm, "3");
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW"));
  gm.type("d");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania"));
  gm.type("KOWALSKI");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("11001"));  // the first account of the letter K
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Symbol:         "));  // saved: the form of the next one
  gm.press("Escape");
  EXPECT_TRUE(gm.waitFor("Symbol: KOWALSKI"));
  EXPECT_TRUE(gm.waitFor("11001"));
  leave(gm);
}

}  // namespace
}  // namespace gm::testing
