// The real program gm in a terminal along the document menu: the report of
// refused price changes asked for and, with nothing logged, said to have
// nothing to print; F12 in the register of approved documents asking the
// administrator for the labels; the price calculation of a working receipt
// (Shift+F11) refused to the clerk from whom prices are hidden; a receipt
// exported as an external pair (Shift+F5) and offered for import in the
// working set (F5);
// the approval of the demo's whole warehouse found in the warehouse
// register and given up at its confirmation; one document marked in the
// list approval and approved alone. Each path ends the work and checks that
// the terminal was given back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/xbase/value.h"
#include "program_fixture.h"
#include "support/data_set_builder.h"
#include "support/mem_file_values.h"

namespace gm::testing {
namespace {

// From the main menu: "3 Obsługa Dokumentów", the set of the document
// menu's `setItem` ("1" working, "3" approved), the receipts and warehouse
// 1; true once their register, titled `title`, shows.
bool openReceipts(TerminalSession& gm, const char* setItem = "3", const char* title = "Dokumenty zatwierdzone") {
  for (const char* item : {"3", setItem, "2"}) {
    gm.type(item);
    gm.press("Enter");
  }
  if (!gm.waitFor("Numer")) return false;
  gm.type("1");
  gm.press("Enter");
  return gm.waitFor(title);
}

// The screen's lines that start with `label`.
std::vector<std::string> linesStartingWith(const std::string& screen, const std::string& label) {
  std::vector<std::string> found;
  std::istringstream lines(screen);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(label)) found.push_back(line);
  return found;
}

TEST_F(ProgramTest, ThePriceChangeReportOfAnEmptyLogSaysThereIsNothingToPrint) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"3", "6"}) {  // "3 Obsługa Dokumentów", "6 Obsługa raportu o zmianie cen w KP"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Czy drukować raport?"));
  gm.type("T");
  ASSERT_TRUE(gm.waitFor("Brak danych do wydruku"));
  gm.press("Enter");
  for (int i = 0; i < 2; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, F12InTheApprovedRegisterAsksTheAdministratorForTheLabels) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  allowPrinting(withDocuments.root(), "ADMIN", false);
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  for (const char* item : {"3", "3", "1"}) {  // documents, approved, all kinds
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Numer"));
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Dokumenty zatwierdzone"));
  gm.press("F12");
  // The demonstration's administrator, without the print right, is asked
  // all the same.
  ASSERT_TRUE(gm.waitFor("Ilość nalepek na str.:")) << gm.screen();
  gm.press("Escape");
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, TheApprovalOfTheDemosWholeWarehouseAsksForConfirmation) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  for (const char* item : {"3", "2"}) {  // documents, "2 Zatwierdzenie Zbioru Dokumentów"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("1 wg Magazynu")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Wybierz numer magazynu:")) << gm.screen();
  EXPECT_NE(gm.screen().find("║  Wybierz numer magazynu:"), std::string::npos) << "at the dialog's margin\n"
                                                                                << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zatwierdzić wszystkie dokumenty z magazynu")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Rezygnacja"));
  gm.press("Enter");  // "Rezygnacja", the button proposed
  ASSERT_TRUE(gm.waitFor("2 wg Listy")) << gm.screen();
  EXPECT_EQ(gm.screen().find("ZATWIERDZANIE ZBIORU DOKUMENTÓW"), std::string::npos) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the approval menu, the documents, the main menu
  endWork(gm);
}

// The demo's clerk, his right to print taken away, opens the special
// functions of an approved receipt's positions: no print onto the form.
TEST_F(ProgramTest, AClerkWithoutTheRightToPrintIsOfferedNoPrintOfADocumentOntoItsForm) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  allowPrinting(withDocuments.root(), "OPERATOR", false);
  TerminalSession gm(in(withDocuments));
  logIn(gm, "OPERATOR", withDocuments);
  ASSERT_TRUE(openReceipts(gm)) << gm.screen();
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("DOK.RAZEM:")) << gm.screen();
  gm.type("F");  // "F-spec"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Pozostałe dane specyfikacji")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Etykiety")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Emisja dokumentu"), std::string::npos) << gm.screen();
  EXPECT_EQ(gm.screen().find("Emisja załącznika"), std::string::npos) << gm.screen();
  // The list, the positions, the headers, the kinds, the documents, the
  // main menu.
  for (int i = 0; i < 6; ++i) gm.press("Escape");
  endWork(gm);
}

// Shift+F11 on a working receipt of the demo: the price calculation shows
// the card's and the proposed prices to whoever may see prices, and is
// refused to the clerk (level 3) while the module's parameters hide prices
// below level 2, as the parameter form stores the switch.
TEST_F(ProgramTest, ThePriceCalculationOfAReceiptIsRefusedToAClerkFromWhomPricesAreHidden) {
  const DemoInstallation demo("--products 12 --positions 200 --warehouses 1");
  const struct {
    bool hidden;  // MEMBEZCEN
    const char* user;
    bool shown;
  } cases[] = {{true, "OPERATOR", false}, {true, "SZEF", true}, {false, "OPERATOR", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + (c.hidden ? " with prices hidden" : ""));
    setMemFileValues(demo.file("DANE/F01/GMMEM.MEM"), {{"MEMBEZCEN", xbase::Value(c.hidden)}});
    TerminalSession gm(in(demo));
    logIn(gm, c.user, demo);
    ASSERT_TRUE(openReceipts(gm, "1", "Dokumenty robocze PZ")) << gm.screen();
    gm.press("S-F11");
    ASSERT_TRUE(gm.waitFor(c.shown ? "Kalulacja cen w KP na podstawie ceny z dokumentu" : "Brak uprawnień"))
        << gm.screen();
    const std::string screen = gm.screen();
    const std::vector<std::string> proposals = linesStartingWith(screen, "Dok:");
    if (c.shown) {
      ASSERT_FALSE(proposals.empty()) << screen;
      EXPECT_NE(proposals.front().find_first_of("123456789"), std::string::npos) << screen;
    } else {
      EXPECT_EQ(screen.find("Kalulacja cen w KP"), std::string::npos) << screen;
      EXPECT_TRUE(proposals.empty()) << screen;
      EXPECT_TRUE(linesStartingWith(screen, "KP:").empty()) << screen;
    }
    EXPECT_EQ(gm.drawnPastEdges(), "");
    gm.press(c.shown ? "Escape" : "Enter");  // the calculation, or the refusal
    ASSERT_TRUE(gm.waitForGone(c.shown ? "Kalulacja cen w KP" : "Brak uprawnień")) << gm.screen();
    for (int i = 0; i < 4; ++i) gm.press("Escape");  // the register, the kinds, the set, the document menu
    endWork(gm);
  }
}

TEST_F(ProgramTest, OneDocumentMarkedInTheListIsApprovedAlone) {
  const DemoInstallation withWorking("--products 20 --positions 200");
  TerminalSession gm(in(withWorking));
  logIn(gm, "ADMIN", withWorking);
  for (const char* item : {"3", "2", "2"}) {  // documents, approval, "2 wg Listy"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("tylko dokumenty z nr faktury")) << gm.screen();
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Wszystkie")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("1 PZ+ 26/")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("1 WZ- 26/")) << gm.screen();
  // The demonstration's working documents, one of each kind, by kind: the
  // receipt is the seventh.
  for (int i = 0; i < 7; ++i) gm.press("Down");
  gm.press("Space");
  ASSERT_TRUE(gm.waitFor(">   1 PZ+ 26/")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Zbyt dużo wybranych!"), std::string::npos) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Dokumenty zatwierdzone poprawnie")) << gm.screen();
  gm.press("Enter");
  // The list again: the receipt gone, the others left.
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("tylko dokumenty z nr faktury")) << gm.screen();
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("1 WZ- 26/")) << gm.screen();
  EXPECT_EQ(gm.screen().find("1 PZ+ 26/"), std::string::npos) << gm.screen();
  EXPECT_NE(gm.screen().find("1 IN+ 26/"), std::string::npos) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("2 wg Listy")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the approval menu, the documents, the main menu
  endWork(gm);
}

TEST_F(ProgramTest, AnApprovedReceiptGoesOutAsAnExternalPairAndIsOfferedForImport) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  ASSERT_TRUE(openReceipts(gm)) << gm.screen();
  gm.press("S-F5");
  ASSERT_TRUE(gm.waitFor("2 Eksport"));
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj nazwę zbioru:"));
  // The contractor of the document, not the branch, named in the pair.
  for (const char* key : {"Down", "Down", "Space"}) gm.press(key);
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Utworzono dokument zewnętrzny")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zakończ"));
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("1 Wszystkie dokumenty")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("2 Dokumenty robocze")) << gm.screen();
  for (const char* item : {"2", "2"}) {  // the working set, receipts (warehouse 1 kept)
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Dopisz"));
  gm.press("F5");
  ASSERT_TRUE(gm.waitFor("2 Import"));
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj nośnik i ścieżkę:"));
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Dokumenty zewnętrzne  -")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Przeglądanie  Kasowanie  Import"));
  gm.type("I");
  ASSERT_TRUE(gm.waitFor("Data utworzonego dokumentu:"));
  gm.press("PageDown");
  // The demonstration's documents name their suppliers by name, which the
  // customer file does not hold as a symbol: the import asks, and is given
  // up here, leaving the pair in the list.
  ASSERT_TRUE(gm.waitFor("Brak w zbiorze klienta:"));
  gm.press("Enter");  // "Rezygnacja"
  ASSERT_TRUE(gm.waitFor("Dokumenty zewnętrzne  -"));
  for (int i = 0; i < 5; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
