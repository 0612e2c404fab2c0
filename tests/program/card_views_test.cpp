// The function-key views of the product register in the real program: F2
// lists a product's stocks per warehouse and Enter moves to that stock
// card, Shift+F2 back to the product card, and F8 opens its history - from
// the register's menu, or from the card's form straight into a new note.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "program_fixture.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, TheProductRegistersKeysOpenItsStocksAndItsHistory) {
  const DemoInstallation withCards("--products 3");
  TerminalSession gm(in(withCards));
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
  TerminalSession gm(in(withCards));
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

// The demo's cards are kept in the currency of its documents: F4 on a
// stock card shows its position at the price the card shows, with the
// decimal comma of the card.
TEST_F(ProgramTest, TheStockCardsPositionsShowThePriceOfTheCard) {
  const DemoInstallation withDocuments("--products 1 --positions 1");
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  ASSERT_TRUE(gm.waitFor("Cena")) << gm.screen();
  std::smatch price;
  const std::string card = gm.screen();
  ASSERT_TRUE(std::regex_search(card, price, std::regex("Cena +([0-9.]+),([0-9]{2}) "))) << card;
  std::string shown = price[1].str();
  std::erase(shown, '.');
  shown += "," + price[2].str();
  gm.press("F4");
  ASSERT_TRUE(gm.waitFor("Razem:")) << gm.screen();
  EXPECT_TRUE(gm.waitFor(" " + shown + " ")) << shown << "\n" << gm.screen();
  gm.press("Escape");  // the view
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// F4 and F3 on a stock card name their keys on the second row, F4 its
// columns of price, receipts and issues; each view closed gives the row
// back to the register's legend.
TEST_F(ProgramTest, TheViewsOfAStockCardNameTheirKeysAndColumns) {
  const DemoInstallation withDocuments("--products 1 --positions 1");
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  gm.press("F4");
  ASSERT_TRUE(gm.waitFor("Razem:")) << gm.screen();
  const auto row = [&gm](int n) {
    std::istringstream rows(gm.screen());
    std::string line;
    for (int i = 0; i <= n; ++i) std::getline(rows, line);
    return line;
  };
  EXPECT_NE(row(2).find(", Home, End, PgUp ,PgDn-przeglądanie, Esc-koniec, Enter-filtr, F9 Wydruk"), std::string::npos)
      << gm.screen();
  EXPECT_TRUE(std::regex_search(gm.screen(), std::regex("KONTRAHENT +CENA +PRZYCHÓD +ROZCHÓD"))) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("Razem:")) << gm.screen();
  EXPECT_EQ(row(2).find("przeglądanie"), std::string::npos) << gm.screen();
  EXPECT_NE(row(2).find("Zakończ"), std::string::npos) << gm.screen();
  gm.press("F3");
  ASSERT_TRUE(gm.waitFor("Obroty zewnętrzne wg kontrahentów")) << gm.screen();
  EXPECT_NE(row(2).find(", Home, End, PgUp ,PgDn-przeglądanie, Esc-koniec przeglądania, F9 Wydruk"), std::string::npos)
      << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("Obroty zewnętrzne wg kontrahentów")) << gm.screen();
  EXPECT_EQ(row(2).find("przeglądanie"), std::string::npos) << gm.screen();
  EXPECT_NE(row(2).find("Zakończ"), std::string::npos) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// On a stock card: the filter of its positions (F4, Enter) inside the
// screen, whole; then a reservation added through F7 shows on the card,
// under the card register's own menu, once the reservations close.
TEST_F(ProgramTest, TheStockCardsFilterAndReservationsLeaveTheCardWholeAndUpToDate) {
  const DemoInstallation withDocuments("--products 1 --positions 1");
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  gm.press("F4");
  ASSERT_TRUE(gm.waitFor("Razem:")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Odbiorca zamiast Kontrahenta")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("data do:")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Aktualizacji stanów: (D/A)")) << gm.screen();
  gm.press("Escape");  // the filter
  gm.press("Escape");  // the positions
  ASSERT_TRUE(gm.waitFor("Zarezerwowano w")) << gm.screen();
  const std::regex reserved("Zarezerwowano w \\S+ +([0-9]+) ");
  std::smatch before;
  const std::string unreserved = gm.screen();
  ASSERT_TRUE(std::regex_search(unreserved, before, reserved)) << unreserved;
  gm.press("F7");
  ASSERT_TRUE(gm.waitFor("SPECYFIKACJA REZERWACJI INNYCH")) << gm.screen();
  gm.type("D");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("WPROWADZANIE  REZERWACJI")) << gm.screen();
  gm.type("ODBIORCA");
  gm.press("Enter");
  gm.type("1");
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // date, term, remarks
  ASSERT_TRUE(gm.waitFor("ODBIORCA")) << gm.screen();
  gm.press("Escape");  // no second reservation
  gm.press("Escape");  // the reservations
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni Dopisz")) << gm.screen();
  const std::string card = gm.screen();
  EXPECT_FALSE(card.find("SPECYFIKACJA REZERWACJI") != std::string::npos) << card;
  std::smatch after;
  ASSERT_TRUE(std::regex_search(card, after, reserved)) << card;
  EXPECT_EQ(std::stoi(after[1].str()), std::stoi(before[1].str()) + 1) << card;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// F9 in the positions of a stock card (F4) prints them into a file from the
// output chooser, and the chooser comes back: the card register's menu of
// reports does not come between.
TEST_F(ProgramTest, F9PrintsTheStockCardsPositionsIntoAFile) {
  const DemoInstallation withDocuments("--products 1 --positions 1");
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  gm.press("F4");
  ASSERT_TRUE(gm.waitFor("Razem:")) << gm.screen();
  gm.press("F9");
  ASSERT_TRUE(gm.waitFor("Zbiór XML")) << gm.screen();
  gm.press("Down");
  gm.press("Down");  // "Zbiór"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("chcesz skierować wydruk:")) << gm.screen();
  gm.type("pozycje");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Obsługa zbiorów wydrukowych")) << gm.screen();  // the chooser again
  EXPECT_EQ(gm.screen().find("Stan na kartotekach"), std::string::npos) << gm.screen();
  std::ifstream file(withDocuments.file("POZYCJE.PRN"), std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(printed.find(" j.m.:"), std::string::npos) << printed;
  EXPECT_NE(printed.find("KONIEC ZESTAWIENIA"), std::string::npos) << printed;
  gm.press("Escape");  // the chooser
  gm.press("Escape");  // the view
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
