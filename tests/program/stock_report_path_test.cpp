// The real program gm in a terminal along a stock report of the reports-only
// run mode: "1 Zestawienia z kartotek", "1 Kartoteka Magazynowa", the
// screen, "1 Stan na kartotekach", the cards of each warehouse, with the
// warehouse range typed as a user types it ("1" to "9", not "  1" to
// "  9"). The preview
// lists the warehouse's cards, and its amounts keep their grosze as the
// card shows them.
#include <gtest/gtest.h>

#include <regex>

#include "program_fixture.h"

namespace gm::testing {
namespace {

class StockReportPathTest : public ProgramTest {
 protected:
  // Logged in to the reports-only mode: "1 Zestawienia z kartotek", "1
  // Kartoteka Magazynowa" on the screen, the report menu open.
  static void openWarehouseCardReports(TerminalSession& gm, const DemoInstallation& installation) {
    logIn(gm, "ADMIN", installation, "RAPORTY:MAGAZYN");
    gm.type("1");  // "1 Zestawienia z kartotek"
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("1 Kartoteka Magazynowa")) << gm.screen();
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("1 Stan na kartotekach")) << gm.screen();
  }
};

TEST_F(StockReportPathTest, AStockReportForAWarehouseTypedWithoutBlanksListsItsCardsWithGrosze) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  TerminalSession gm(in(withDocuments, {"w"}));
  openWarehouseCardReports(gm, withDocuments);
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("3 Stany dla poszczególnych indeksów w magazynach")) << gm.screen();
  gm.type("3");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Mag.       od")) << gm.screen();
  gm.type("1");  // from warehouse "  1"
  gm.press("Enter");
  gm.type("9");  // to warehouse "  9"
  gm.press("Enter");
  gm.press("PageDown");  // the form accepted as it stands
  ASSERT_TRUE(gm.waitFor("Stany dla indeksów")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("000002")) << gm.screen();  // the cards of warehouse 1 are listed
  const std::string preview = gm.screen();
  EXPECT_TRUE(std::regex_search(preview, std::regex(R"([0-9],[0-9]{2}\b)"))) << preview;
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  gm.press("Escape");  // the output chooser
  ASSERT_TRUE(gm.waitFor("1 Kartoteka Magazynowa")) << gm.screen();  // the card menu drawn again, not an empty box
  gm.press("Escape");  // the card menu
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
}

// Report 9 of the warehouse cards on the screen: its option form asks the
// warehouses and indexes first and the month whose end it reports further
// down, after the order; its preview names no currency.
TEST_F(StockReportPathTest, TheMonthOfTheStockAtAMonthsEndIsAskedAfterTheCardsRangesAndShownWithoutCurrency) {
  const DemoInstallation withCards("--products 3");
  TerminalSession gm(in(withCards, {"w"}));
  openWarehouseCardReports(gm, withCards);
  gm.type("9");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Stany na koniec m-ca")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("wybrany m-c:")) << gm.screen();
  const std::string form = gm.screen();
  const std::size_t warehouses = form.find("Mag.       od"), order = form.find("Kolejność:"),
                    month = form.find("wybrany m-c:");
  ASSERT_NE(warehouses, std::string::npos) << form;
  ASSERT_NE(order, std::string::npos) << form;
  EXPECT_LT(warehouses, order) << form;
  EXPECT_LT(order, month) << form;
  gm.press("PageDown");  // the form accepted as it stands
  ASSERT_TRUE(gm.waitFor("Stany magazynowe na koniec m-ca:")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("000001")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Waluta:"), std::string::npos) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the preview
  ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  gm.press("Escape");  // the output chooser
  ASSERT_TRUE(gm.waitFor("1 Kartoteka Magazynowa")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
}

// The option form of report 2 on the product file, to the printer: its
// day and movements asked first in a box, then the form in its frame from
// row 4, whole inside the screen.
TEST_F(ProgramTest, TheOptionFormOfAPrintedReportStandsInsideTheScreen) {
  const DemoInstallation withCards("--products 3");
  TerminalSession gm(in(withCards));
  logIn(gm, "ADMIN", withCards);
  openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
  gm.type("W");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Drukarka")) << gm.screen();
  gm.press("Down");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("2 Towary nie wykazujące ruchu")) << gm.screen();
  gm.type("2");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Przychody i Rozchody")) << gm.screen();
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("pomiń przed")) << gm.screen();
  const std::string form = gm.screen();
  EXPECT_NE(form.find("Indeks     od"), std::string::npos) << form;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the form: the report menu
  gm.press("Escape");  // the report menu
  ASSERT_TRUE(gm.waitFor("Drukarka")) << gm.screen();
  gm.press("Escape");  // the output chooser
  ASSERT_TRUE(gm.waitFor("Szukaj Następny Poprzedni")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
