// The real program gm in a terminal reading a document file from the
// document menu's text-file menu: the file of the current directory
// chosen, the options taken as offered, a missing product declined, the
// end of the reading and the run's report shown; the file is then marked
// as read; a file read twice takes its documents once; one approved
// document marked in the export list is written into a folder typed as the
// host writes it, where the reading then finds the file. Each path ends the
// work and checks that the terminal was given back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "program_fixture.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::testing {
namespace {

// "Czy drukować raport?" answered "T" and the report shown on screen.
void showReportOnScreen(TerminalSession& gm) {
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
}

// Esc out of the report on screen back to the chooser, and Esc out of the
// chooser, each once the screen it leaves for shows: a menu clears what
// was typed ahead of it.
void leaveReportAndChooser(TerminalSession& gm) {
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("Ekran")) << gm.screen();
}

// From the text-file menu: the file of the current directory read with
// the options as offered.
void readFileOfTheCurrentDirectory(TerminalSession& gm, const char* name) {
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj nośnik i ścieżkę:"));
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor(name));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Opcje dla dokumentów  MM"));
  gm.press("PageDown");
}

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
  readFileOfTheCurrentDirectory(gm, "PRZYJECIA");
  // The demonstration has no product A1: offered for addition, declined.
  ASSERT_TRUE(gm.waitFor("Brak indeksu w Kartotece Produktów")) << gm.screen();
  gm.type("N");
  ASSERT_TRUE(gm.waitFor("Zakończono odczyt zbioru PRZYJECIA"));
  gm.press("Enter");
  // The run's report on screen.
  showReportOnScreen(gm);
  ASSERT_TRUE(gm.waitFor("Raport odczytu zbioru PRZYJECIA")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("Nowy indeks:A1 nie dopisano do kartoteki!")) << gm.screen();
  leaveReportAndChooser(gm);
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the text-file, document and main menus
  endWork(gm);
  EXPECT_NE(readFile(file).find("PRZECZYTANO = TAK"), std::string::npos);
}

// A file whose second document holds a quantity past its field is read
// twice: the second document is refused with the reason, the first taken
// once - the second reading names what it became - and the file stays
// unread.
TEST_F(ProgramTest, AFileReadTwiceTakesItsDocumentsOnce) {
  const std::string file = installation_.file("DWA.ini");
  std::string text = "[STATUS]\r\n\tILOSC DOKUMENTOW = 2\r\n\tPRZECZYTANO = NIE\r\n";
  for (const char* n : {"1", "2"})
    text += std::string("[DOKUMENT") + n + "]\r\n\tMAGAZYN = 1\r\n\tRODZDOK = PZ\r\n\tPRZYROZ = +\r\n\tNRDOK = 24/000000" +
            n + "\r\n\tDATAD = " + xbase::formatDate(xbase::today(), "yyyy.mm.dd") + "\r\n\tIL POZYCJI = 1\r\n[DOKUMENT" +
            n + " POZ1]\r\n\tPOZYCJA = 1\r\n\tSWW = A1\r\n\tILOSC = " + (n[0] == '1' ? "2" : "999999999999") + "\r\n";
  writeFile(file, text);
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"3", "5"}) {
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Wczytanie  dokumentów ze zbioru tekstowego"));
  readFileOfTheCurrentDirectory(gm, "DWA");
  ASSERT_TRUE(gm.waitFor("Brak indeksu w Kartotece Produktów")) << gm.screen();
  gm.type("N");
  ASSERT_TRUE(gm.waitFor("Zakończono odczyt zbioru DWA"));
  gm.press("Enter");
  showReportOnScreen(gm);
  ASSERT_TRUE(gm.waitFor("-Nie zapisano dokumentu: pozycja 1: Zbyt duża Ilość")) << gm.screen();
  leaveReportAndChooser(gm);
  readFileOfTheCurrentDirectory(gm, "DWA");
  // Nothing is asked again: the first document was taken.
  ASSERT_TRUE(gm.waitFor("Zakończono odczyt zbioru DWA")) << gm.screen();
  gm.press("Enter");
  showReportOnScreen(gm);
  ASSERT_TRUE(gm.waitFor("24/0000001  wczytano wcześniej jako 1 PZ+")) << gm.screen();
  leaveReportAndChooser(gm);
  for (int i = 0; i < 3; ++i) gm.press("Escape");
  endWork(gm);
  const std::string read = readFile(file);
  EXPECT_NE(read.find("PRZECZYTANO = NIE"), std::string::npos);
  ASSERT_NE(read.find("WCZYTANO"), std::string::npos) << read;
  EXPECT_EQ(read.find("WCZYTANO"), read.rfind("WCZYTANO")) << "one document marked taken\n" << read;
}

TEST_F(ProgramTest, OneMarkedDocumentIsWrittenIntoATypedFolderAndFoundThere) {
  // A demonstration large enough to hold approved documents of this month.
  const DemoInstallation withDocuments("--products 20 --positions 200");
  // A folder short enough for the dialog's field, typed without its "/".
  const TempDir folders(TempDir::Place::ShortPath);
  const std::string folder = folders.file("eksport");
  std::filesystem::create_directories(folder);
  TerminalSession gm(in(withDocuments));
  logIn(gm, "ADMIN", withDocuments);
  for (const char* item : {"3", "5", "2"}) {  // documents, text files, "2 Przesłanie dokumentów ..."
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Podaj nazwę zbioru:")) << gm.screen();
  gm.type(folder);
  gm.press("Down");
  gm.press("C-y");
  gm.type("JEDEN");
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Wybierz zakres dokumentów")) << gm.screen();
  gm.press("PageDown");  // this month's documents
  ASSERT_TRUE(gm.waitFor("Wszystkie")) << gm.screen();
  gm.press("Down");
  gm.press("Space");  // the first document alone
  ASSERT_TRUE(gm.waitFor(">   1 ")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Zbyt dużo wybranych!"), std::string::npos) << gm.screen();
  gm.press("Enter");
  // The message breaks the name's extension onto its next line.
  ASSERT_TRUE(gm.waitFor("Zakończono zapis dokumentów do zbioru " + folder + "/JEDEN.")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Czy drukować raport?"));
  gm.type("N");
  // Read from the same folder, typed with its "/".
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Podaj nośnik i ścieżkę:"));
  gm.type(folder + "/");
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Zbiory tekstowe w katalogu " + folder + "/")) << gm.screen();
  ASSERT_TRUE(gm.waitFor("JEDEN")) << gm.screen();
  gm.press("Escape");
  for (int i = 0; i < 3; ++i) gm.press("Escape");  // the text-file, document and main menus
  endWork(gm);
  const std::string written = readFile(folder + "/JEDEN.ini");
  EXPECT_NE(written.find("ILOSC DOKUMENTOW = 1"), std::string::npos) << written;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.path()), {}), 1) << "the folder alone";
}

}  // namespace
}  // namespace gm::testing
