// The function-key views of the product register in the real program: F2
// lists a product's stocks per warehouse and Enter moves to that stock
// card, Shift+F2 back to the product card, and F8 opens its history.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, TheProductRegistersKeysOpenItsStocksAndItsHistory) {
  const DemoInstallation withCards("--products 3");
  TerminalSession::Options options;
  options.directory = withCards.root();
  TerminalSession gm(options);
  logIn(gm, "ADMIN", withCards);
  openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("MAG NAZWA")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("KARTOTEKI MAGAZYNOWE")) << gm.screen();
  gm.press("S-F2");
  ASSERT_TRUE(gm.waitFor("KARTOTEKA PRODUKTÓW")) << gm.screen();
  gm.press("F8");
  ASSERT_TRUE(gm.waitFor("HISTORIA PRODUKTU")) << gm.screen();
  gm.press("Escape");  // the history
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
