// The real program gm in a terminal along the card maintenance and the
// month close: a fresh demo passes its own card checks before and after a
// month close; the repairs of run mode K ask before they write; a stopped
// month close goes on at once after KONTYNUACJA, removes what a killed copy
// left, and keys typed while it works answer nothing; the stock card names
// its warehouse, and confirming a warehouse in the register keeps its key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/xbase/clock.h"
#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

// A demo without the documents of every kind, so without the open
// stocktaking that would hold a month close back.
constexpr const char* kQuietDemo = "--products 11 --positions 300 --warehouses 2";

// From the main menu or the card menu of run mode K: the card menu's item
// `item`, then the maintenance menu's item `check`.
void maintenanceItem(TerminalSession& gm, const char* item, const char* check, const char* title) {
  gm.type(item);
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor(title)) << gm.screen();
  gm.type(check);
  gm.press("Enter");
}

// Checks 1 and 9 of the card menu's "4 Kontrola kartotek" find nothing;
// back in the main menu.
void cardChecksPass(TerminalSession& gm) {
  gm.type("2");
  gm.press("Enter");
  maintenanceItem(gm, "4", "1", "KONTROLA KARTOTEK");
  ASSERT_TRUE(gm.waitFor("KARTOTEKI POPRAWNE")) << gm.screen();
  gm.press("Enter");
  gm.type("9");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("są zgodne z Kartoteką Produktów")) << gm.screen();
  gm.press("Enter");
  gm.press("Escape");  // the check menu
  ASSERT_TRUE(gm.waitForGone("KONTROLA KARTOTEK")) << gm.screen();
  gm.press("Escape");  // the card menu
  ASSERT_TRUE(gm.waitForGone("4 Kontrola kartotek")) << gm.screen();
}

TEST_F(ProgramTest, AFreshDemoPassesItsCardChecksBeforeAndAfterAMonthClose) {
  const DemoInstallation demo(kQuietDemo);
  TerminalSession gm(in(demo));
  logIn(gm, "ADMIN", demo);
  cardChecksPass(gm);
  gm.type("4");  // "4 Przetwarzanie"
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("1 Zamknięcie miesiąca")) << gm.screen();
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("KONTYNUACJA")) << gm.screen();
  gm.press("Right");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Czy chcesz wykonać funkcję zamknięcia miesiąca?")) << gm.screen();
  gm.press("Enter");  // "TAK"
  ASSERT_TRUE(gm.waitFor("ZAKOŃCZONA FUNKCJA ZAMKNIĘCIE M-CA")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitForGone("ZAKOŃCZONA FUNKCJA")) << gm.screen();
  gm.press("Escape");  // the processing menu
  ASSERT_TRUE(gm.waitForGone("1 Zamknięcie miesiąca")) << gm.screen();
  cardChecksPass(gm);
  gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, TheRepairsOfRunModeKAskBeforeTheyWrite) {
  const DemoInstallation demo(kQuietDemo);
  const std::string lots = demo.file("DANE/F01/KMP.DBF");
  const std::string stockCards = demo.file("DANE/F01/KM.DBF");
  const std::string lotsBefore = readFile(lots), stockCardsBefore = readFile(stockCards);
  TerminalSession gm(in(demo, {"K"}));
  logIn(gm, "ADMIN", demo, "OBSŁUGA KARTOTEK");
  for (const char* repair : {"9", "6"}) {  // the units into the lots, into the stock cards
    maintenanceItem(gm, "5", repair, "NAPRAWA KARTOTEK");
    ASSERT_TRUE(gm.waitFor("WYKONAĆ ?")) << gm.screen();
    gm.press("Escape");  // "NIE"
    gm.press("Escape");  // the repair menu
    ASSERT_TRUE(gm.waitFor("5 Naprawa kartotek")) << gm.screen();
  }
  EXPECT_EQ(readFile(lots), lotsBefore);
  EXPECT_EQ(readFile(stockCards), stockCardsBefore);
  gm.press("Escape");
  endWork(gm);
}

// A month close stopped while it rolled the cards (its journal and its
// copies made here as the close makes them), and the temporary a copy
// killed before its rename left: KONTYNUACJA shows the finish under way,
// puts the cards back, and an Enter typed with it does not answer the
// question that follows.
TEST_F(ProgramTest, AStoppedCloseGoesOnAtOnceAndKeysTypedMeanwhileAnswerNothing) {
  const DemoInstallation demo(kQuietDemo);
  const std::string folder = demo.file("DANE/F01/");
  for (const char* table : {"KC", "KM"})
    std::filesystem::copy_file(folder + table + ".DBF", folder + table + ".$zm");
  const std::string products = readFile(folder + "KC.DBF");
  const std::string month = xbase::localTimeText("%y%m");
  const std::string next = month.substr(0, 2) + std::to_string(std::stoi(month.substr(2)) + 101).substr(1);
  writeFile(folder + "zamkn.jrn",
            "GM-CLOSE 2\nMONTH\nROLLING\n" + month + "\n" + next + "\n2\nKC.DBF\nKC.$zm\nKM.DBF\nKM.$zm\nEND\n");
  writeFile(folder + "$K1LLED.$cp", "the part of a copy");
  TerminalSession gm(in(demo));
  logIn(gm, "ADMIN", demo, "zostało przerwane");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("4 Przetwarzanie")) << gm.screen();
  gm.type("4");
  gm.press("Enter");
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("KONTYNUACJA")) << gm.screen();
  gm.press("Right");
  gm.type("\r\r");  // KONTYNUACJA, and an Enter typed ahead
  ASSERT_TRUE(gm.waitFor("Czy chcesz wykonać funkcję zamknięcia miesiąca?")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Przywrócono kartoteki sprzed przerwanego zamknięcia")) << gm.screen();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_NE(gm.screen().find("Czy chcesz wykonać funkcję zamknięcia miesiąca?"), std::string::npos) << gm.screen();
  EXPECT_FALSE(std::filesystem::exists(folder + "zamkn.jrn"));
  EXPECT_FALSE(std::filesystem::exists(folder + "$K1LLED.$cp"));
  EXPECT_EQ(readFile(folder + "KC.DBF"), products);
  gm.press("Escape");  // "NIE"
  ASSERT_TRUE(gm.waitFor("1 Zamknięcie miesiąca")) << gm.screen();
  gm.press("Escape");
  gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, TheStockCardNamesItsWarehouseAndConfirmingItInTheRegisterKeepsItsKey) {
  const DemoInstallation demo("--products 3");
  {
    TerminalSession gm(in(demo));
    logIn(gm, "ADMIN", demo);
    openCardRegister(gm, "2", "2 Kartoteka Magazynowa", "KARTOTEKI MAGAZYNOWE");
    EXPECT_TRUE(gm.waitFor("Magazyn 1")) << gm.screen();
    for (int i = 0; i < 3; ++i) gm.press("Escape");
    endWork(gm);
  }
  const std::string warehouses = demo.file("DANE/F01/JORG.DBF");
  ASSERT_NE(readFile(warehouses).find(" M  1"), std::string::npos);  // the first record's key
  TerminalSession gm(in(demo, {"A"}));
  logIn(gm, "ADMIN", demo, "7 Obsługa kodów");
  for (const char* item : {"7", "1", "A"}) {  // the code tables, the warehouses, "Aktualizuj"
    gm.type(item);
    gm.press("Enter");
  }
  for (int i = 0; i < 7; ++i) gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("EWIDENCJA MAGAZYNÓW")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("  1 Magazyn 1")) << gm.screen();
  gm.press("Escape");  // the register
  gm.press("Escape");  // the code tables
  ASSERT_TRUE(gm.waitFor("I Informacja o module")) << gm.screen();
  gm.press("Escape");
  endWork(gm);
  const std::string after = readFile(warehouses);
  EXPECT_NE(after.find(" M  1"), std::string::npos);
  EXPECT_EQ(after.find("M 1"), std::string::npos);
}

}  // namespace
}  // namespace gm::testing
