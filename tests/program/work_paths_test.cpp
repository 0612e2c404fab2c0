// The real program gm in a terminal along the paths of a working day: the
// product, stock-card and customer registers reached from the card menu, a
// product card and a customer added and found again on the screen, a
// stock-card report shown from the report menu. Each path ends the work
// and checks that the terminal was given back.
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
  static void leave(TerminalSession& gm, const char* question = "Koniec pracy modułu MAGAZYN ?") {
    for (int i = 0; i < 3; ++i) gm.press("Escape");
    endWork(gm, question);
  }
};

TEST_F(WorkPathsTest, TheCardMenuOpensEachRegister) {
  const struct {
    const char* item;
    const char* shown;
  } cases[] = {{"1", "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj Wydrukuj F-spec Zakończ"},
               {"2", "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj Wydrukuj F-spec Zakończ"},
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

TEST_F(WorkPathsTest, AStockCardReportIsShownFromTheReportMenu) {
  TerminalSession gm(inInstallation({"w"}));
  logIn(gm, "ADMIN", "RAPORTY:MAGAZYN");
  for (const char* item : {"1", "1"}) {  // "1 Zestawienia z kartotek", "1 Kartoteka Magazynowa"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Ekran"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("B Sprawozdania wg PKWiU"));
  gm.type("B");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Sprawozdanie dla GUS wg PKWiU"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("PKWiU   od:"));
  gm.press("PageDown");
  EXPECT_TRUE(gm.waitFor("Zestawienie wg PKWiU-KM"));
  gm.press("Escape");  // the preview: the output chooser again
  ASSERT_TRUE(gm.waitFor("Ekran"));
  leave(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");  // the chooser and the menus
}

TEST_F(WorkPathsTest, TheYearsTurnoverIsShownMonthByMonth) {
  TerminalSession gm(inInstallation({"w"}));
  logIn(gm, "ADMIN", "RAPORTY:MAGAZYN");
  for (const char* item : {"1", "1"}) {  // "1 Zestawienia z kartotek", "1 Kartoteka Magazynowa"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Ekran"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("C Analityka obrotowa od początku roku"));
  gm.type("C");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Maska na Indeks"));
  gm.press("PageDown");
  EXPECT_TRUE(gm.waitFor("Analityka wg m-cy-KM"));
  EXPECT_TRUE(gm.waitFor("Wart.pocz."));
  gm.press("Escape");  // the preview: the output chooser again
  ASSERT_TRUE(gm.waitFor("Ekran"));
  leave(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");  // the chooser and the menus
}

}  // namespace
}  // namespace gm::testing
