// The function-key views of the product register in the real program: F2
// lists a product's stocks per warehouse and Enter moves to that stock
// card, Shift+F2 back to the product card, and F8 opens its history - from
// the register's menu, or from the card's form straight into a new note.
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

TEST_F(ProgramTest, F8InTheProductCardsFormAddsANoteToItsHistory) {
  const DemoInstallation withCards("--products 3");
  TerminalSession::Options options;
  options.directory = withCards.root();
  TerminalSession gm(options);
  logIn(gm, "ADMIN", withCards);
  openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
  gm.type("A");  // "Aktualizuj"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("rezygnacja z aktualizacji")) << gm.screen();
  gm.press("F8");
  ASSERT_TRUE(gm.waitFor("HISTORIA PRODUKTU")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania")) << gm.screen();
  gm.press("Enter");  // today
  gm.type("Nowy dostawca");
  gm.press("Enter");
  gm.press("Enter");  // no symbol
  gm.press("Escape");  // no second note
  ASSERT_TRUE(gm.waitFor("Nowy dostawca")) << gm.screen();
  gm.press("Escape");  // the history
  ASSERT_TRUE(gm.waitFor("rezygnacja z aktualizacji")) << gm.screen();
  gm.press("Escape");  // the card's form
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
