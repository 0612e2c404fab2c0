// The real program with "Ewidencje wielowątkowe" on: the customer register
// driven by its menu bar, the customer register opened again from F-Spec in
// a window of its own, and the window closed with Esc before the work ends;
// the bar's letters act without Alt, and a user below the right to change
// data finds no Dopisz, Aktualizuj and Kasuj on it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/xbase/mem_file.h"
#include "program_fixture.h"
#include "support/user_levels.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, ACustomerRegisterOpensInAWindowFromTheMenuBar) {
  std::ofstream(installation_.file("DODPAR.MEM"), std::ios::binary)
      << xbase::encodeMemFile({{"DODMTEWID", xbase::Value(true)}});
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
  ASSERT_TRUE(gm.waitFor("F-Spec"));
  gm.type("f");
  ASSERT_TRUE(gm.waitFor("Opis klienta [F2]"));
  gm.type("E");  // the first item with E
  ASSERT_TRUE(gm.waitFor("Ewidencja rozmów z klientami [F8]"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("═ Ewidencja rozmów z klientami ═"));
  gm.press("Escape");  // the window closed: the first register again
  for (int i = 0; i < 600 && gm.screen().find("═ Ewidencja rozmów z klientami ═") != std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(gm.screen().find("═ Ewidencja rozmów z klientami ═"), std::string::npos) << gm.screen();
  ASSERT_TRUE(gm.waitFor("F-Spec"));
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, TheMenuBarsLettersActWithoutAltAndChangesNeedTheirRight) {
  const DemoInstallation withCustomers("--products 3 --positions 3");
  std::ofstream(withCustomers.file("DODPAR.MEM"), std::ios::binary)
      << xbase::encodeMemFile({{"DODMTEWID", xbase::Value(true)}});
  // The level-1 user brought down to level 5 in the warehouse module (5),
  // below the right to change data (4).
  setUserLevel(withCustomers.root(), "SZEF", 5, 5);
  const struct {
    const char* user;
    const char* bar;
    bool adds;
  } cases[] = {{"ADMIN", " Szukaj  Następny  Poprzedni  Dopisz  Aktualizuj  Kasuj  Grupa  Wydrukuj  F-Spec", true},
               {"SZEF", " Szukaj  Następny  Poprzedni  Grupa  Wydrukuj  F-Spec", false}};
  for (const auto& c : cases) {
    TerminalSession gm(in(withCustomers));
    logIn(gm, c.user, withCustomers);
    openCardRegister(gm, "3", "Kartoteka Klientów", "EWIDENCJA KLIENTÓW");
    ASSERT_TRUE(gm.waitFor("F-Spec")) << gm.screen();
    EXPECT_NE(gm.screen().find(std::string(c.bar) + "\n"), std::string::npos) << c.user << "\n" << gm.screen();
    for (const char* letter : {"d", "D"}) {
      gm.type(letter);
      if (c.adds) {
        EXPECT_TRUE(gm.waitFor("Esc- rezygnacja z dopisywania")) << letter << "\n" << gm.screen();
        gm.press("Escape");
        ASSERT_TRUE(gm.waitFor("F-Spec")) << gm.screen();
        continue;
      }
      // "f" after the letter opens F-Spec: the letter was read and started
      // nothing (an add form would have taken the "f" into its first field).
      gm.type("f");
      EXPECT_TRUE(gm.waitFor("Opis klienta [F2]")) << letter << "\n" << gm.screen();
      EXPECT_EQ(gm.screen().find("rezygnacja z dopisywania"), std::string::npos) << gm.screen();
      gm.press("Escape");
      ASSERT_TRUE(gm.waitForGone("Opis klienta [F2]")) << gm.screen();
    }
    for (int i = 0; i < 3; ++i) gm.press("Escape");
    endWork(gm);
  }
}

}  // namespace
}  // namespace gm::testing
