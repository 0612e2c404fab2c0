// The card tools in the real program: F7 on a stock card of the demo
// installation opens the register of its reservations for other purposes,
// and F2 the register of its delivery lots, whose stock by payment terms
// the clerk prints, and sees on the screen without the values hidden from
// him; Esc gives the card register, the menus and the terminal back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/program_functions.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/data_set_builder.h"
#include "support/mem_file_values.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/cards/card_store.h"

namespace gm::testing {
namespace {

// The demo's clerk, whose rights do not see every warehouse, is given the
// demo's warehouses by their access lists.
TEST_F(ProgramTest, TheDemosClerkReachesTheStockCardsOfItsWarehouses) {
  const DemoInstallation withCards("--products 3");
  TerminalSession gm(in(withCards));
  logIn(gm, "OPERATOR", withCards);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  EXPECT_EQ(gm.screen().find("Brak uprawnień"), std::string::npos) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// With prices hidden below level 2, the clerk's update form of a stock card
// shows no price (the card's "Cena" row stays empty) and, without minimum
// and maximum kept from turnover, no unlabelled ordering figures.
TEST_F(ProgramTest, TheClerksStockCardFormShowsNoHiddenPriceAndNoUnlabelledFigures) {
  const DemoInstallation withCards("--products 3");
  setMemFileValues(withCards.file("DANE/F01/GMMEM.MEM"), {{"MEMBEZCEN", xbase::Value("T")}});
  TerminalSession gm(in(withCards));
  logIn(gm, "OPERATOR", withCards);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  gm.type("A");  // "Aktualizuj"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Esc- rezygnacja z aktualizacji")) << gm.screen();
  std::vector<std::string> rows;
  std::istringstream lines(gm.screen());
  for (std::string line; std::getline(lines, line);) rows.push_back(line);
  ASSERT_GT(rows.size(), 14u) << gm.screen();
  for (std::size_t row : {6u, 14u})
    EXPECT_EQ(rows[row].find_first_of("0123456789"), std::string::npos) << row << "\n" << gm.screen();
  gm.press("Escape");  // the form
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

// F12 on the product cards, the clerk's right to print taken away: he is
// told he may not, and no labels are asked.
TEST_F(ProgramTest, F12RefusesProductLabelsToAClerkWhoMayNotPrint) {
  const DemoInstallation withCards("--products 3");
  allowPrinting(withCards.root(), "OPERATOR", false);
  TerminalSession gm(in(withCards));
  logIn(gm, "OPERATOR", withCards);
  openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
  gm.press("F12");
  ASSERT_TRUE(gm.waitFor("Brak uprawnień do wykonania funkcji")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Ilość nalepek na str.:"), std::string::npos) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitForGone("Brak uprawnień do wykonania funkcji")) << gm.screen();
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, F7OnAStockCardShowsItsReservationsForOtherPurposes) {
  const DemoInstallation withCards("--products 3");
  TerminalSession gm(in(withCards));
  logIn(gm, "ADMIN", withCards);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  gm.press("F7");
  ASSERT_TRUE(gm.waitFor("SPECYFIKACJA REZERWACJI INNYCH")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Zarezerwowano:")) << gm.screen();
  gm.press("Escape");  // the reservations
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, F2OnAStockCardShowsItsDeliveryLots) {
  const DemoInstallation withCards("--products 3");
  TerminalSession gm(in(withCards));
  logIn(gm, "ADMIN", withCards);
  openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
  gm.press("F2");
  ASSERT_TRUE(gm.waitFor("S p e c y f i k a c j a  d o s t a w")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Cena zak.")) << gm.screen();
  gm.press("Escape");  // the lots
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
}

class LotsPrintPathTest : public ProgramTest {
 protected:
  // Lots of the stock at 2,00 added to warehouse 1 of the installation,
  // each of an index and delivered on an invoice or, none named, taken in
  // the opening balance.
  static void addLots(const DemoInstallation& installation,
                      const std::vector<std::pair<std::string, std::string>>& lots, double stock) {
    app::registerProgramFunctions();
    xbase::Context context;
    xbase::ContextScope scope(context);
    useFirstDataSet(installation.root());
    for (const auto& [index, invoice] : lots) {
      cards::Lot lot;
      lot.unit = "M";
      lot.warehouse = "  1";
      lot.index = index;
      lot.stock = stock;
      lot.purchasePrice = 2;
      lot.documentKind = invoice.empty() ? "BO" : "PZ";
      lot.invoice = invoice;
      appendRecord(cards::kLotsTable, lot);
    }
  }

  // The user logs in, opens the lots of the first stock card of the card
  // register, and from their "Wydrukuj" the output chooser.
  static void openLotsPrintChooser(TerminalSession& gm, const std::string& user, const DemoInstallation& installation) {
    logIn(gm, user, installation);
    openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
    gm.press("F2");
    ASSERT_TRUE(gm.waitFor("S p e c y f i k a c j a  d o s t a w")) << gm.screen();
    gm.type("W");  // "Wydrukuj"
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
  }

  // With the output chosen: "3 Stany magazynowe wg dostaw z terminem
  // płatności", every limit of its form empty, the base currency, 90 days.
  static void reportStockByPaymentTerms(TerminalSession& gm) {
    ASSERT_TRUE(gm.waitFor("3 Stany magazynowe wg dostaw z terminem płatności")) << gm.screen();
    gm.press("Down");
    gm.press("Down");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Il. dni zaleglości")) << gm.screen();
    for (int i = 0; i < 14; ++i) gm.press("Enter");
  }

  // From the output chooser: the lots, the card register, the card menu
  // and the main menu left, the work ended.
  static void leaveLotsPrintChooser(TerminalSession& gm) {
    gm.press("Escape");  // the chooser
    ASSERT_TRUE(gm.waitFor("S p e c y f i k a c j a  d o s t a w")) << gm.screen();
    gm.press("Escape");  // the lots
    for (int i = 0; i < 3; ++i) gm.press("Escape");
    endWork(gm);
  }
};

// The clerk prints the stock by delivery with payment terms from the lots
// register. The demo has no settlements' module: the lots delivered on
// invoices are read without a message, their terms unknown, so none is
// listed as overdue.
TEST_F(LotsPrintPathTest, TheStockByPaymentTermsPrintsWithoutAWordOfTheMissingSettlements) {
  const DemoInstallation withCards("--products 3");
  addLots(withCards, {{"Z1", "FV/21/2024"}, {"Z2", "FV/22/2024"}}, 1);
  TerminalSession gm(in(withCards));
  openLotsPrintChooser(gm, "OPERATOR", withCards);
  if (HasFatalFailure()) return;
  pointAtFileOutput(gm);
  printToFile(gm, "TERMINY");
  reportStockByPaymentTerms(gm);
  const std::string printed = printedReport(withCards, "TERMINY");
  EXPECT_NE(printed.find("Kartoteka Magazynowa: Zaległości powyżej 90 dni"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("FV/2"), std::string::npos) << printed;
  ASSERT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Błąd otwarcia zbioru"), std::string::npos) << gm.screen();
  leaveLotsPrintChooser(gm);
}

// With prices hidden below level 2 the stock by payment terms, on the
// screen, shows the level-1 manager the value of a lot without an invoice
// (3 at 2,00) and the clerk (level 3) the same row with the value blank.
TEST_F(LotsPrintPathTest, TheStockByPaymentTermsOnTheScreenHidesTheLotsValueFromTheClerk) {
  const DemoInstallation withCards("--products 3");
  setMemFileValues(withCards.file("DANE/F01/GMMEM.MEM"), {{"MEMBEZCEN", xbase::Value("T")}});
  addLots(withCards, {{"Z9", ""}}, 3);
  // The row of the lot as the user sees it on the screen.
  const auto lotRow = [&](const std::string& user) {
    TerminalSession gm(in(withCards));
    openLotsPrintChooser(gm, user, withCards);
    if (HasFatalFailure()) return std::string();
    gm.press("Home");
    gm.press("Enter");  // "Ekran"
    reportStockByPaymentTerms(gm);
    EXPECT_TRUE(gm.waitFor("Kartoteka Magazynowa: Zaległości powyżej 90 dni")) << gm.screen();
    EXPECT_TRUE(gm.waitFor("np.")) << gm.screen();
    std::string row;
    std::istringstream lines(gm.screen());
    for (std::string line; std::getline(lines, line);)
      if (line.find("Z9") != std::string::npos) row = line;
    EXPECT_EQ(gm.drawnPastEdges(), "");
    gm.press("Escape");  // the preview
    leaveLotsPrintChooser(gm);
    return row;
  };
  const std::string managers = lotRow("SZEF"), clerks = lotRow("OPERATOR");
  const std::size_t value = managers.find("6,00");
  ASSERT_NE(value, std::string::npos) << managers;
  std::string blanked = managers;
  blanked.replace(value, 4, 4, ' ');
  EXPECT_EQ(clerks, blanked) << managers;
}

}  // namespace
}  // namespace gm::testing
