// The real program gm in a terminal along the document menu: the report of
// refused price changes asked for and, with nothing logged, said to have
// nothing to print; F12 in the register of approved documents asking for
// the labels of the current document. Each path ends the work and checks
// that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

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

TEST_F(ProgramTest, F12InTheDocumentRegisterAsksForTheLabelsOfTheDocument) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  TerminalSession::Options options;
  options.directory = withDocuments.root();
  TerminalSession gm(options);
  logIn(gm, "ADMIN", withDocuments);
  for (const char* item : {"3", "3", "1"}) {  // documents, approved, all kinds
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Numer"));
  gm.type("001");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Dokumenty zatwierdzone"));
  gm.press("F12");
  ASSERT_TRUE(gm.waitFor("Ilość nalepek na str.:"));
  gm.press("Escape");  // no labels
  for (int i = 0; i < 4; ++i) gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
