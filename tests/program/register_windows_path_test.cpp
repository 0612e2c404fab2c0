// The real program with "Ewidencje wielowątkowe" on: the customer register
// driven by its menu bar, the customer register opened again from F-Spec in
// a window of its own, and the window closed with Esc before the work ends.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/xbase/mem_file.h"
#include "program_fixture.h"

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

}  // namespace
}  // namespace gm::testing
