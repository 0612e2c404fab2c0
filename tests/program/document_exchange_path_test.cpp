// The real program gm in a terminal reading a document file from the
// document menu's text-file menu: the file of the current directory
// chosen, the options taken as offered, a missing product declined, the
// end of the reading and the run's report shown; the file is then marked
// as read. The path ends the work and checks that the
// terminal was given back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "program_fixture.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, ADocumentFileIsReadFromTheTextFileMenu) {
  const std::string file = installation_.file("PRZYJECIA.ini");
  writeFile(file,
            "[STATUS]\r\n\tILOSC DOKUMENTOW = 1\r\n\tPRZECZYTANO = NIE\r\n"
            "[DOKUMENT1]\r\n\tMAGAZYN = 1\r\n\tRODZDOK = PZ\r\n\tPRZYROZ = +\r\n\tDATAD = " +
                xbase::formatDate(xbase::today(), "yyyy.mm.dd") + "\r\n\tIL POZYCJI = 1\r\n"
            "[DOKUMENT1 POZ1]\r\n\tPOZYCJA = 1\r\n\tSWW = A1\r\n\tILOSC = 2\r\n");
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"3", "5"}) {  // "3 Obsługa Dokumentów", "5 Obsługa zbiorów tekstowych"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Wczytanie  dokumentów ze zbioru tekstowego"));
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj nośnik i ścieżkę:"));
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("PRZYJECIA"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Opcje dla dokumentów  MM"));
  gm.press("PageDown");
  // The demonstration has no product A1: offered for addition, declined.
  ASSERT_TRUE(gm.waitFor("Brak indeksu w Kartotece Produktów")) << gm.screen();
  gm.type("N");
  ASSERT_TRUE(gm.waitFor("Zakończono odczyt zbioru PRZYJECIA"));
  gm.press("Enter");
  // The run's report on screen.
  ASSERT_TRUE(gm.waitFor("Czy drukować raport?"));
  gm.type("T");
  // Where the test runs no printer may be installed: the chooser says so
  // first.
  for (int polls = 0; polls < 600 && gm.screen().find("Ekran") == std::string::npos; ++polls) {
    if (gm.screen().find("Brak drukarek") != std::string::npos) {
      gm.press("Enter");
      while (gm.screen().find("Brak drukarek") != std::string::npos && ++polls < 600)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(gm.waitFor("Ekran"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Raport odczytu zbioru PRZYJECIA")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Nowy indeks:A1 nie dopisano do kartoteki!")) << gm.screen();
  for (int i = 0; i < 2; ++i) gm.press("Escape");  // the report and the chooser
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the text-file, document and main menus
  endWork(gm);
  EXPECT_NE(readFile(file).find("PRZECZYTANO = TAK"), std::string::npos);
}

}  // namespace
}  // namespace gm::testing
