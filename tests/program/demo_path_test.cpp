// The demo installation as its users meet it: the level-3 clerk, listed in
// the warehouses' access lists, sees the company name in the header and
// runs the card menu's lot checks over a fresh demo with data, which find
// every card in agreement with its delivery lots.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, TheClerkFindsEveryCardOfAFreshDemoInAgreementWithItsLots) {
  const DemoInstallation demo("--products 40 --positions 600 --warehouses 2");
  struct Check {
    const char* item;
    const char* verdict;
  };
  const Check checks[] = {{"4", "Ceny są zgodne ze specyfikacjami"}, {"2", "Stany są zgodne ze specyfikacjami"}};
  for (const Check& check : checks) {
    TerminalSession gm(in(demo));
    logIn(gm, "OPERATOR", demo);
    const std::string screen = gm.screen();
    EXPECT_NE(screen.substr(0, screen.find('\n')).find("Kelvamor"), std::string::npos) << screen;
    gm.type("2");
    gm.press("Enter");
    gm.type("4");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("KONTROLA KARTOTEK")) << gm.screen();
    gm.type(check.item);
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Jeśli wielkości będą różne")) << gm.screen();
    gm.press("Enter");
    EXPECT_TRUE(gm.waitFor(check.verdict)) << check.item << "\n" << gm.screen();
    gm.press("Enter");
    gm.press("Escape");  // the check menu
    gm.press("Escape");  // the card menu
    gm.press("Escape");
    endWork(gm);
  }
}

}  // namespace
}  // namespace gm::testing
