// The real program gm in a terminal reading a document file from the
// document menu's text-file menu: the file of the current directory
// chosen, the options taken as offered, the end of the reading shown; the
// file is then marked as read. The path ends the work and checks that the
// terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, ADocumentFileIsReadFromTheTextFileMenu) {
  const std::string file = installation_.file("PRZYJECIA.ini");
  writeFile(file,
            "[STATUS]\r\n\tILOSC DOKUMENTOW = 1\r\n\tPRZECZYTANO = NIE\r\n"
            "[DOKUMENT1]\r\n\tMAGAZYN = 1\r\n\tRODZDOK = PZ\r\n\tPRZYROZ = +\r\n\tIL POZYCJI = 1\r\n"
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
  ASSERT_TRUE(gm.waitFor("Zakończono odczyt zbioru PRZYJECIA"));
  gm.press("Enter");
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the text-file, document and main menus
  endWork(gm);
  EXPECT_NE(readFile(file).find("PRZECZYTANO = TAK"), std::string::npos);
}

}  // namespace
}  // namespace gm::testing
