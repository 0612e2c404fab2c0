// The real program gm in a terminal along the paths a clerk takes in the
// first hour, on the demo with its customers: a WZ added in the register of
// every warehouse takes its positions and is listed afterwards; the
// approved receipts of every warehouse show their positions; the lots of a
// stock card ignore the stock cards' Shift+F2; a barcode is typed into the
// barcode register; after the product register the customers' "Szukaj"
// searches the customers and the stocktaking report keeps to the warehouse
// typed. Each path ends the work with status 0 and gives the terminal back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "program_fixture.h"

namespace gm::testing {
namespace {

// Whether the screen shows the text within the time (no failure when not).
bool showsWithin(const TerminalSession& gm, std::string_view text, std::chrono::milliseconds patience) {
  for (auto waited = std::chrono::milliseconds(0); waited <= patience; waited += std::chrono::milliseconds(100)) {
    if (gm.screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

class FirstHourTest : public ProgramTest {
 protected:
  static void choose(TerminalSession& gm, const char* line) {
    gm.type(line);
    gm.press("Enter");
  }
  // The main menu's lines, each waited for.
  static void menus(TerminalSession& gm, std::initializer_list<std::pair<const char*, const char*>> lines) {
    for (const auto& [line, shown] : lines) {
      ASSERT_TRUE(gm.waitFor(shown)) << gm.screen();
      choose(gm, line);
    }
  }

  DemoInstallation demo_{"--products 20 --positions 200 --warehouses 2"};
};

TEST_F(FirstHourTest, AnIssueAddedInTheRegisterOfEveryWarehouseTakesItsPositionsAndIsListed) {
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  menus(gm, {{"3", "3 Obsługa Dokumentów"}, {"1", "1 Dokumenty robocze"}, {"5", "5 WZ Wydanie Zewnętrzne"}});
  ASSERT_TRUE(gm.waitFor("Numer")) << gm.screen();
  gm.press("Enter");  // no warehouse
  ASSERT_TRUE(gm.waitFor("Czy wszystkie magazyny?")) << gm.screen();
  gm.press("Enter");  // "TAK"
  ASSERT_TRUE(gm.waitFor("Dokumenty robocze WZ")) << gm.screen();
  choose(gm, "D");
  choose(gm, "M");
  choose(gm, "1");
  ASSERT_TRUE(gm.waitFor("Dokument :WZ- ")) << gm.screen();
  std::string number;  // drawn once the warehouse is given
  for (int i = 0; i < 100 && (number.empty() || number[0] == ' '); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string shown = gm.screen();
    number = shown.substr(shown.find("Dokument :WZ- ") + 14, 10);
  }
  ASSERT_NE(number[0], ' ') << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Enter");  // the number, today, no consignment note
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("ELEKTRO")) << gm.screen();
  gm.press("Down");
  gm.press("Enter");
  // Enter through the rest of the form until it asks to confirm.
  for (int i = 0; i < 12 && !showsWithin(gm, "Czy poprawnie?", std::chrono::seconds(1)); ++i) gm.press("Enter");
  gm.press("Enter");  // "Tak"
  ASSERT_TRUE(gm.waitFor("Dokument: WZ- " + number)) << gm.screen();
  EXPECT_EQ(gm.screen().find("Brak dokumentu"), std::string::npos) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Klient   :ELEKTRO")) << gm.screen();
  gm.press("Escape");  // no position now
  gm.press("Escape");  // the positions register
  ASSERT_TRUE(gm.waitFor("Mag. Nr dokumentu")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("M  1 " + number)) << gm.screen();  // the new header on the list
  for (int i = 0; i < 4; ++i) gm.press("Escape");  // the register, the kinds, the documents, the main menu
  endWork(gm);
}

TEST_F(FirstHourTest, TheApprovedReceiptsOfEveryWarehouseShowTheirPositions) {
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  menus(gm, {{"3", "3 Obsługa Dokumentów"}, {"3", "3 Dokumenty zatwierdzone"}, {"2", "2 PZ Przychód"}});
  ASSERT_TRUE(gm.waitFor("Numer")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Czy wszystkie magazyny?")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor(">M  1 ")) << gm.screen();
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("Dokument: PZ+ ")) << gm.screen();
  ASSERT_TRUE(gm.waitFor(">   1 0000")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Brak dokumentu"), std::string::npos) << gm.screen();
  for (int i = 0; i < 5; ++i) gm.press("Escape");  // positions, register, kinds, documents, main menu
  endWork(gm);
}

TEST_F(FirstHourTest, TheLotsOfAStockCardIgnoreTheStockCardsShiftF2) {
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  menus(gm, {{"1", "1 Bilans Otwarcia"}, {"2", "2 Kartoteka Magazynowa"}});
  ASSERT_TRUE(gm.waitFor("KARTOTEKI MAGAZYNOWE")) << gm.screen();
  choose(gm, "F");
  ASSERT_TRUE(gm.waitFor("Funkcje specjalne")) << gm.screen();
  gm.press("Down");
  gm.press("Down");
  gm.press("Enter");  // "Substytuty"
  ASSERT_TRUE(gm.waitFor("S U B S T Y T U T Y")) << gm.screen();
  choose(gm, "Z");
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("S p e c y f i k a c j a")) << gm.screen();
  gm.press("S-F2");
  gm.press("Escape");  // the lots
  gm.press("S-F2");    // on the stock card: its product card
  ASSERT_TRUE(gm.waitFor("KARTOTEKA PRODUKTÓW")) << gm.screen();
  EXPECT_EQ(gm.screen().find("ERRORLOG"), std::string::npos) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the register, the opening balance, the main menu
  endWork(gm);
}

TEST_F(FirstHourTest, ABarcodeIsTypedIntoTheBarcodeRegister) {
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  menus(gm, {{"A", "A Administracja"}, {"7", "7 Obsługa kodów"}, {"4", "4 Ewidencja kodów kreskowych"}});
  ASSERT_TRUE(gm.waitFor("KODY KRESKOWE")) << gm.screen();
  choose(gm, "D");
  choose(gm, "000004");
  choose(gm, "5900000000004");
  ASSERT_TRUE(gm.waitFor(" 000004 5900000000004")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Pole nie może być puste"), std::string::npos) << gm.screen();
  gm.press("Enter");   // the unit
  gm.press("Escape");  // no next barcode
  ASSERT_TRUE(gm.waitFor(">000004 5900000000004")) << gm.screen();
  for (int i = 0; i < 2; ++i) gm.press("Escape");  // the register, the code tables
  leaveAdministrationAndEndWork(gm);
}

TEST_F(FirstHourTest, AfterTheProductRegisterTheCustomersSearchAsksForTheCustomer) {
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  menus(gm, {{"2", "2 Obsługa Kartotek"}, {"1", "1 Kartoteka Produktów"}});
  ASSERT_TRUE(gm.waitFor("KARTOTEKA PRODUKTÓW")) << gm.screen();
  gm.press("Escape");
  menus(gm, {{"3", "3 Kartoteka Klientów"}});
  ASSERT_TRUE(gm.waitFor("EWIDENCJA KLIENTÓW")) << gm.screen();
  choose(gm, "s");
  ASSERT_TRUE(gm.waitFor("Podaj parametry wyszukiwania.")) << gm.screen();
  for (int i = 0; i < 4; ++i) gm.press("Escape");  // the search, the register, the card menu, the main menu
  endWork(gm);
}

// The demo's open stocktaking is of warehouse 2: its differences report
// for warehouse 1 alone finds none.
TEST_F(FirstHourTest, AfterTheProductRegisterTheStocktakingReportKeepsToTheWarehouseTyped) {
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  menus(gm, {{"2", "2 Obsługa Kartotek"}, {"1", "1 Kartoteka Produktów"}});
  ASSERT_TRUE(gm.waitFor("KARTOTEKA PRODUKTÓW")) << gm.screen();
  gm.press("Escape");  // the register
  gm.press("Escape");  // the card menu
  menus(gm, {{"4", "4 Przetwarzanie"}, {"3", "3 Inwentaryzacja"}, {"2", "2 Wprowadzanie stanów faktycznych"}});
  ASSERT_TRUE(gm.waitFor("WYBIERZ REMANENT")) << gm.screen();
  gm.press("Enter");  // the only stocktaking
  ASSERT_TRUE(gm.waitFor("INWENTARYZACJA - STANY FAKTYCZNE")) << gm.screen();
  choose(gm, "W");
  ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Magazyn od:")) << gm.screen();
  choose(gm, "1");
  choose(gm, "1");
  ASSERT_TRUE(gm.waitFor("1.Różnice inwentaryzacyjne")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Magazyn od:   1")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("BRAK RÓŻNIC")) << gm.screen();
  // the message, the report menu, the register, the stocktaking and
  // processing menus, the main menu
  for (int i = 0; i < 6; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
