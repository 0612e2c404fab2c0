// The real program gm in a terminal along the code tables: the main menu's
// "A Administracja", its "7 Obsługa kodów" and the code-table menu's "1
// Ewidencja magazynów", where a warehouse is added and shown (its packaging
// warehouse chosen from the field's list, or typed by its number and taken
// by Tab), and "7 Tabela
// kodów krajów", where a country is added and shown, and "8 Tabela kodów
// pocztowych", where a postal code is added. Each path ends the
// work and checks that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

class CodeTablesPathTest : public ProgramTest {
 protected:
  // "A Administracja", "7 Obsługa kodów".
  static void openCodeTables(TerminalSession& gm) {
    for (const char* item : {"A", "7"}) {
      gm.type(item);
      gm.press("Enter");
    }
  }

  // "A Administracja", "7 Obsługa kodów", "1 Ewidencja magazynów",
  // "Dopisz": the form of a new warehouse.
  static void startAddingWarehouses(TerminalSession& gm) {
    openCodeTables(gm);
    ASSERT_TRUE(gm.waitFor("KODY SYSTEMU")) << gm.screen();
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("EWIDENCJA MAGAZYNÓW")) << gm.screen();
    gm.type("D");  // "Dopisz"
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("rezygnacja z dopisywania")) << gm.screen();
  }

  // Warehouses 2 and 3 written; warehouse 4 "OPAKOWANIA" typed up to its
  // packaging-warehouse field.
  static void upToTheFourthsPackagingWarehouse(TerminalSession& gm) {
    for (const char* warehouse : {"2", "3"}) {
      gm.type(warehouse);
      gm.press("Enter");
      gm.type(std::string("MAGAZYN NR ") + warehouse);
      gm.press("NPage");  // written, the next one asked for
      ASSERT_TRUE(gm.waitFor(std::string("MAGAZYN NR ") + warehouse)) << gm.screen();
    }
    gm.type("4");
    gm.press("Enter");
    gm.type("OPAKOWANIA");
    gm.press("Enter");
  }

  // Warehouse 4 written, the register shown: its row names `packaging`.
  static void expectTheFourthPackedIn(TerminalSession& gm, const std::string& packaging) {
    gm.press("NPage");   // written
    gm.press("Escape");  // no further warehouse
    ASSERT_TRUE(gm.waitFor("OPAKOWANIA")) << gm.screen();
    const std::string screen = gm.screen();
    const std::size_t row = screen.find("OPAKOWANIA");
    const std::string rest = screen.substr(row, screen.find('\n', row) - row);
    EXPECT_NE(rest.find(" " + packaging + " "), std::string::npos) << screen;
  }

  // From the code-table menu back to the end of work.
  static void leaveCodeTables(TerminalSession& gm) {
    ASSERT_TRUE(gm.waitFor("KODY SYSTEMU")) << gm.screen();
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("I Informacja o module")) << gm.screen();
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("A Administracja")) << gm.screen();
    gm.press("Escape");
    endWork(gm);
  }
};

TEST_F(CodeTablesPathTest, AWarehouseIsAddedInTheWarehouseRegisterOfTheCodeTables) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  startAddingWarehouses(gm);
  gm.type("7");
  gm.press("Enter");
  gm.type("NOWY MAGAZYN");
  gm.press("NPage");  // written
  gm.press("Escape");  // no second warehouse
  ASSERT_TRUE(gm.waitFor("NOWY MAGAZYN")) << gm.screen();
  gm.press("Escape");  // the register
  leaveCodeTables(gm);
}

// Two warehouses are added; Tab in the third one's packaging-warehouse
// field lists them by code, and the chosen one is written with it.
TEST_F(CodeTablesPathTest, APackagingWarehouseIsChosenFromTheListOfTheField) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  startAddingWarehouses(gm);
  upToTheFourthsPackagingWarehouse(gm);
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("Podpowiedź dla")) << gm.screen();
  ASSERT_TRUE(gm.waitFor(" 3 MAGAZYN NR 3")) << gm.screen();
  gm.press("Up");  // from the warehouse added last
  gm.press("Enter");
  expectTheFourthPackedIn(gm, "2");
  gm.press("Escape");  // the register
  leaveCodeTables(gm);
}

// The number typed as users type it ("2", not "  2"): Tab takes warehouse 2.
TEST_F(CodeTablesPathTest, APackagingWarehouseTypedByItsNumberIsTakenByTab) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  startAddingWarehouses(gm);
  upToTheFourthsPackagingWarehouse(gm);
  gm.type("2");
  gm.press("Tab");
  expectTheFourthPackedIn(gm, "2");
  gm.press("Escape");  // the register
  leaveCodeTables(gm);
}

TEST_F(CodeTablesPathTest, ACountryIsAddedInTheCountryTableOfTheCodeTables) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCodeTables(gm);
  ASSERT_TRUE(gm.waitFor("KODY SYSTEMU")) << gm.screen();
  gm.type("7");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("TABELA KODÓW KRAJÓW")) << gm.screen();
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  gm.type("cz");
  gm.press("Enter");
  gm.type("CZECHY");
  gm.press("NPage");   // written
  gm.press("Escape");  // no second country
  ASSERT_TRUE(gm.waitFor("CZ  CZECHY")) << gm.screen();
  gm.press("Escape");  // the register
  leaveCodeTables(gm);
}

// "8 Tabela kodów pocztowych": the code typed in its picture, the
// voivodeship chosen from its list by Tab.
TEST_F(CodeTablesPathTest, APostalCodeIsAddedInItsPictureWithAVoivodeshipFromTheList) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openCodeTables(gm);
  ASSERT_TRUE(gm.waitFor("KODY SYSTEMU")) << gm.screen();
  gm.type("8");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("TABELA KODÓW POCZTOWYCH")) << gm.screen();
  gm.type("D");  // "Dopisz"
  gm.press("Enter");
  gm.type("31500");
  ASSERT_TRUE(gm.waitFor("31-500")) << gm.screen();
  gm.press("Enter");
  gm.type("KRAKOW");
  gm.press("Enter");
  gm.press("Tab");
  ASSERT_TRUE(gm.waitFor("ZACHODNIOPOMORSKIE")) << gm.screen();
  gm.press("Down");
  gm.press("Down");
  gm.press("Enter");  // LUBELSKIE
  ASSERT_TRUE(gm.waitFor("LUBELSKIE")) << gm.screen();
  gm.press("NPage");   // written
  gm.press("Escape");  // no second code
  ASSERT_TRUE(gm.waitFor("31-500     KRAKOW               LUBELSKIE")) << gm.screen();
  gm.press("Escape");  // the register
  leaveCodeTables(gm);
}

}  // namespace
}  // namespace gm::testing
