// The real program gm in a terminal printing document reports to a file:
// from "2 Wydruki z obrotów" the output chooser's "Zbiór", the file's name,
// the report menu, its sub-menu and the filter form confirmed; the file
// read back. The operation kinds' report heads its group with the kind and
// the accounts; the deliveries issued by WZ close with their totals only
// for a user who may see prices hidden from the clerks; with warehouse
// names on, the working register's print heads each warehouse with its
// name. On the screen, the sales by kind of sale and the sums by index and
// by date fit their frame.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "program_fixture.h"
#include "support/mem_file_values.h"
#include "app/program_functions.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/warehouses.h"

namespace gm::testing {
namespace {

class DocumentReportPrintPathTest : public ProgramTest {
 protected:
  const DemoInstallation demo_{"--products 12 --positions 200 --warehouses 1"};

  // Logged in to the reports-only mode, "2 Wydruki z obrotów", the chooser
  // at "Zbiór" (under "Ekran" and "Drukarka").
  void openOutputChooser(TerminalSession& gm, const std::string& user) {
    logIn(gm, user, demo_, "RAPORTY:MAGAZYN");
    gm.type("2");
    gm.press("Enter");
    pointAtFileOutput(gm);
  }

  // From the documents menu: the working set, all kinds, the warehouse
  // typed in its box; once the register shows `shown`, its "Wydrukuj" and
  // the chooser at "Zbiór".
  static void printFromWorkingRegister(TerminalSession& gm, const char* warehouse, const char* shown) {
    for (const char* item : {"1", "1"}) {
      gm.type(item);
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor("Numer")) << gm.screen();
    gm.type(warehouse);
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor(shown)) << gm.screen();
    gm.type("W");  // "Wydrukuj"
    gm.press("Enter");
    pointAtFileOutput(gm);
  }

  // The chooser, the register, the kinds, the documents menu and the main
  // menu left; the work ended.
  static void leaveWorkingRegister(TerminalSession& gm) {
    gm.press("Escape");  // the chooser
    ASSERT_TRUE(gm.waitForGone("Zbiór CSV")) << gm.screen();
    for (int i = 0; i < 4; ++i) gm.press("Escape");
    endWork(gm);
  }

  // The report of the menu items printed to the file `name`.PRN; its text
  // once the report has ended (the chooser is back, with no message box
  // waiting before it).
  std::string print(TerminalSession& gm, const std::string& name, const std::vector<const char*>& items) {
    printToFile(gm, name);
    EXPECT_TRUE(gm.waitFor("A Zestawienia wg rodzaju operacji")) << gm.screen();
    for (const char* item : items) {
      gm.type(item);
      gm.press("Enter");
    }
    EXPECT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
    gm.press("PageDown");
    EXPECT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
    const std::string text = printedReport(demo_, name);
    EXPECT_EQ(gm.screen().find("Błąd otwarcia zbioru"), std::string::npos) << gm.screen();
    return text;
  }

  void leave(TerminalSession& gm) {
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
    gm.press("Escape");
    endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
  }
};

TEST_F(DocumentReportPrintPathTest, TheOperationKindsHeadTheirGroupsWithTheAccountsAndTotalThem) {
  TerminalSession gm(in(demo_, {"w"}));
  openOutputChooser(gm, "ADMIN");
  const std::string printed = print(gm, "OPERACJE", {"A", "1"});
  EXPECT_NE(printed.find("Zestawienie dokumentów wg rodzaju operacji"), std::string::npos) << printed;
  // the demo's positions have neither kinds nor accounts: one group
  EXPECT_NE(printed.find("\r\nR.Op: K.p: K4: K.r:\r\n" + std::string(32, '-') + "\r\n"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("\r\nRAZEM  "), std::string::npos) << printed;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  leave(gm);
}

TEST_F(DocumentReportPrintPathTest, TheDeliveriesIssuedByWzCloseWithTotalsOnlyForWhoSeesHiddenPrices) {
  setMemFileValues(demo_.file("DANE/F01/GMMEM.MEM"), {{"MEMBEZCEN", xbase::Value("T")}});
  const struct {
    const char* user;
    bool totals;
  } cases[] = {{"ADMIN", true}, {"OPERATOR", false}};
  for (const auto& c : cases) {
    TerminalSession gm(in(demo_, {"w"}));
    openOutputChooser(gm, c.user);
    const std::string printed = print(gm, c.user, {"B", "1"});
    EXPECT_NE(printed.find("wg Dostawcy - * dostawa zapłacona"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("\r\nRazem:") != std::string::npos, c.totals) << c.user << "\n" << printed;
    leave(gm);
  }
}

// Previews on the screen from the report menu: every column stands
// inside the frame with its title. The sales by kind of sale show their
// mark-up last, with each row's per-cent; the sums by warehouse and index
// (and by date) show each row on two, the warehouse, index, unit and name,
// then the price (and date) and the amounts, the last the issue value.
TEST_F(DocumentReportPrintPathTest, ThePreviewsStandInsideTheScreen) {
  const struct {
    std::vector<std::pair<const char*, const char*>> steps;  // typed (or none) at the report menu, then awaited
    const char* title;
    const char* bottom;              // the bottom line's label
    std::vector<const char*> shown;  // regular expressions on the preview
  } cases[] = {
      {{{"7", "Zestawienie tylko dla dokumentów WZ"}, {"", "6 Wg rodzaju sprzedaży"}, {"6", "Warunki zestawienia"}},
       "Raport sprzedaży z dok.WZ wg rodzaju sprzedaży", "Razem:",
       {R"(%marży  narzutu│)", R"(\n│.* -?[0-9]+,[0-9]{2} +-?[0-9]+,[0-9]{2}│)"}},
      {{{"2", "3 Obroty sumaryczne wg magazynów, indeksów i dat"}, {"2", "Warunki zestawienia"}},
       "Przeglądanie obrotów Mag. - Sumy indeks", "Ogółem:",
       {R"(\n│Mag. Indeks +J\.m\. +Nazwa +│)", R"(\n│ +Cena +Przychód +Rozchód +│)",
        R"(\n│ +Ilość +Wartość +Ilość +Wartość *│)",
        R"(\n│  1  [0-9]{6} +\S.*\S +│\n│.* -?[0-9]+,[0-9]{2} *│)"}},
      {{{"2", "3 Obroty sumaryczne wg magazynów, indeksów i dat"}, {"3", "Warunki zestawienia"}},
       "Przeglądanie obrotów Mag. - Sumy dat", "Ogółem:",
       {R"(\n│ +Cena     Data +Przychód +Rozchód +│)",
        R"(\n│  1  [0-9]{6} +\S.*\S +│\n│.* [0-9]{2}\.[0-9]{2}\.[0-9]{2} .* -?[0-9]+,[0-9]{2} *│)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TerminalSession gm(in(demo_, {"w"}));
    logIn(gm, "ADMIN", demo_, "RAPORTY:MAGAZYN");
    gm.type("2");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
    gm.press("Enter");  // "Ekran"
    ASSERT_TRUE(gm.waitFor("A Zestawienia wg rodzaju operacji")) << gm.screen();
    for (const auto& [typed, awaited] : c.steps) {
      if (*typed != '\0') gm.type(typed);
      gm.press("Enter");
      ASSERT_TRUE(gm.waitFor(awaited)) << gm.screen();
    }
    gm.press("PageDown");
    ASSERT_TRUE(gm.waitFor(c.title)) << gm.screen();
    ASSERT_TRUE(gm.waitFor(c.bottom)) << gm.screen();
    const std::string preview = gm.screen();
    for (const char* shown : c.shown)
      EXPECT_TRUE(std::regex_search(preview, std::regex(shown))) << shown << "\n" << preview;
    EXPECT_EQ(gm.drawnPastEdges(), "");
    gm.press("Escape");  // the preview
    ASSERT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
    leave(gm);
  }
}

// Warehouse 7 of the demo holds no stock of the two issues of its working
// set: approved whole from the approval menu, both fail. The working
// register's "Wydrukuj" then prints "8 Zestawienie błędów blokowania",
// "1 Wg dokumentów": each failed position with its error, no sums, the
// number of errors at the end.
TEST_F(DocumentReportPrintPathTest, TheApprovalErrorsOfTheWorkingSetArePrintedAndCounted) {
  app::registerProgramFunctions();
  {
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(demo_.root());
    appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  7", "", false, "Puste"});
    cards::ProductCard product;
    product.index = "BRAK";
    product.goods = "T";
    appendRecord(cards::kProductsTable, product);
    const documents::SetTables working = documents::tablesOf(documents::DocumentSet::Working);
    for (const char* number : {"00/0000008", "00/0000009"}) {
      documents::DocumentHeader header;
      header.key = documents::DocumentKey{"M", "  7", "WZ", "-", number, "", ""};
      header.date = xbase::today();
      appendRecord(working.headers, header);
      documents::DocumentPosition p;
      p.key = header.key;
      p.position = documents::positionNumber(1);
      p.date = header.date;
      p.index = "BRAK";
      p.quantity = 5;
      p.price = 2;
      appendRecord(working.positions, p);
    }
  }
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  // Each menu's item once the menu shows: an item typed ahead of its menu
  // may be read by the screen before it.
  for (const auto& [item, next] : {std::pair{"3", "2 Zatwierdzenie Zbioru"}, std::pair{"2", "1 wg Magazynu"},
                                   std::pair{"1", "Wybierz numer magazynu:"}}) {
    gm.type(item);
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor(next)) << gm.screen();
  }
  gm.type("7");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zatwierdzić wszystkie dokumenty z magazynu   7")) << gm.screen();
  gm.type("P");  // "Potwierdzenie"
  ASSERT_TRUE(gm.waitFor("Ilość błędnych pozycji")) << gm.screen();
  gm.press("Enter");  // the list of errors
  ASSERT_TRUE(gm.waitFor("00/0000009")) << gm.screen();
  // Each Esc once the screen it leaves is gone: the approval menu shows
  // under the list, and an Esc typed ahead of the list's end is lost.
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("00/0000009")) << gm.screen();
  gm.press("Escape");  // the approval menu
  ASSERT_TRUE(gm.waitForGone("2 wg Listy")) << gm.screen();
  printFromWorkingRegister(gm, "7", "00/0000008");
  const std::string printed = print(gm, "BLEDY", {"8", "1"});
  EXPECT_NE(printed.find("Zestawienie błędów blokowania"), std::string::npos) << printed;
  std::size_t errors = 0;  // each under its position, from the tenth column
  for (std::size_t at = 0; (at = printed.find("\r\n         Niedopuszczalne stany ujemne", at)) != std::string::npos; ++at)
    ++errors;
  EXPECT_EQ(errors, 2u) << printed;
  EXPECT_EQ(printed.find("\r\nRazem"), std::string::npos) << printed;
  EXPECT_NE(printed.find("RAZEM ILOŚĆ BLĘDÓW:       2"), std::string::npos) << printed;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  leaveWorkingRegister(gm);
}

// With warehouse names on, the working register of warehouse 1 prints
// from "Wydrukuj", "1 Zestawienie obrotów wg magazynów i rodz. dok.",
// "3 Pełna analityka obrotowa wg magazynów i dokumentów": the warehouse's
// heading holds its name from the warehouses table, over a line of 45 "-".
TEST_F(DocumentReportPrintPathTest, WithWarehouseNamesOnTheRegistersPrintNamesTheWarehouse) {
  setMemFileValues(demo_.file("DANE/F01/GMMEM.MEM"), {{"MEMJO", xbase::Value("T")}});
  TerminalSession gm(in(demo_));
  logIn(gm, "ADMIN", demo_);
  gm.type("3");  // "3 Obsługa Dokumentów"
  gm.press("Enter");
  printFromWorkingRegister(gm, "1", "Szukaj Następny Poprzedni");
  const std::string printed = print(gm, "OBROTY", {"1", "3"});
  EXPECT_NE(printed.find("wg Magazynu i rodz.dokumentu"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\r\nMagazyn   1 Magazyn 1\r\n" + std::string(45, '-') + "\r\n"), std::string::npos)
      << printed;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  leaveWorkingRegister(gm);
}

}  // namespace
}  // namespace gm::testing
