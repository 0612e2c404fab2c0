// The real program gm in a terminal entering a document: an internal
// receipt (PW) added from the main menu with one position of a demo
// product, proposed the product's sale price, its totals shown, the register left and the work ended; under
// lot valuation Tab on the price opens the lot choice of the position's
// card (the demo's cards hold no lots).
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace gm::testing {
namespace {

// The text after the prompt on the screen, up to the next blank after it.
std::string shownAfter(const std::string& screen, const std::string& prompt) {
  const std::size_t at = screen.find(prompt);
  if (at == std::string::npos) return {};
  const std::size_t start = screen.find_first_not_of(' ', at + prompt.size());
  if (start == std::string::npos) return {};
  return screen.substr(start, screen.find(' ', start) - start);
}

TEST_F(ProgramTest, AReceiptWithAPositionIsEnteredFromTheMainMenu) {
  const DemoInstallation withProducts("--products 3");
  TerminalSession::Options options;
  options.directory = withProducts.root();
  TerminalSession gm(options);
  logIn(gm, "ADMIN", withProducts);
  for (const char* choice : {"3", "1", "3"}) {  // documents, working, PW
    gm.type(choice);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Numer"));
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Dokumenty robocze PW"));
  gm.type("D");
  gm.press("Enter");
  gm.press("Enter");     // the number drawn
  gm.press("PageDown");  // saved from the date
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("DOK.RAZEM:"));  // the positions of the new header
  gm.press("Enter");  // the position number proposed
  gm.press("Enter");  // no barcode
  gm.type("000001");
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // operation kind and accounts
  gm.type("3");
  gm.press("Enter");
  gm.type("2");
  gm.press("Enter");  // the purchase price left: the product's sale price proposed
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  const std::string sale = shownAfter(gm.screen(), "Cena sp.:");
  EXPECT_FALSE(sale.empty()) << gm.screen();
  EXPECT_NE(sale, "0.00") << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("   1 000001"));
  EXPECT_TRUE(gm.waitFor("6.00"));
  gm.press("Escape");  // no next position
  gm.press("Escape");  // the header register
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, TabOnThePriceOpensTheLotChoice) {
  const DemoInstallation withProducts("--products 3");
  TerminalSession::Options options;
  options.directory = withProducts.root();
  TerminalSession gm(options);
  logIn(gm, "ADMIN", withProducts);
  for (const char* choice : {"3", "1", "3"}) {  // documents, working, PW
    gm.type(choice);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Numer"));
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Dokumenty robocze PW"));
  gm.type("D");
  gm.press("Enter");
  gm.press("Enter");     // the number drawn
  gm.press("PageDown");  // saved from the date
  ASSERT_TRUE(gm.waitFor("Czy poprawnie?"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("DOK.RAZEM:"));
  gm.press("Enter");  // the position number proposed
  gm.press("Enter");  // no barcode
  gm.type("000001");
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // operation kind and accounts
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Cena  :"));
  gm.press("Tab");
  EXPECT_TRUE(gm.waitFor("Brak pozycji."));
  gm.press("Enter");
  gm.press("Escape");  // the position not saved
  gm.press("Escape");  // the positions
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz"));
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
