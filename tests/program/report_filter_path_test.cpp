// The real program gm in a terminal along the filter form of a document
// report: the mask editor opened with Tab on "Maska na Indeks" sets a mask
// that the report on the screen keeps to - a mask no index of the
// demonstration fits leaves the preview empty, one they all fit lists
// them. With the report work tables kept, the third run under the same
// conditions asks whether to compute them again. The path ends the work and
// checks that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "support/mem_file_values.h"

namespace gm::testing {
namespace {

class DocumentReportPathTest : public ProgramTest {
 protected:
  // Logged in to the reports-only mode: "2 Wydruki z obrotów" on the
  // screen, the report menu open.
  static void openDocumentReportMenu(TerminalSession& gm, const DemoInstallation& installation) {
    logIn(gm, "ADMIN", installation, "RAPORTY:MAGAZYN");
    gm.type("2");  // "2 Wydruki z obrotów"
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("1 Zestawienie obrotów wg magazynów i rodz. dok.")) << gm.screen();
  }
};

TEST_F(DocumentReportPathTest, TheMaskEditorOfTheFilterFormSetsTheMaskTheReportKeepsTo) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  const TerminalSession::Options options = in(withDocuments, {"w"});
  const struct {
    const char* typed;
    const char* formShows;
    bool rows;
  } cases[] = {{"X", "Maska na Indeks X???", false}, {"0", "Maska na Indeks 0???", true}};
  for (const auto& c : cases) {
    TerminalSession gm(options);
    openDocumentReportMenu(gm, withDocuments);
    for (const char* item : {"1", "3"}) {
      gm.type(item);
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
    for (int i = 0; i < 6; ++i) gm.press("Enter");  // to "Maska na Indeks"
    gm.press("Tab");
    ASSERT_TRUE(gm.waitFor("Pozycja 1234567890")) << gm.screen();
    gm.type(c.typed);
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor(c.formShows)) << gm.screen();
    gm.press("PageDown");
    ASSERT_TRUE(gm.waitFor("Przeglądanie obrotów")) << gm.screen();
    if (c.rows) {
      EXPECT_TRUE(gm.waitFor(" PZ  ")) << gm.screen();
    } else {
      ASSERT_TRUE(gm.waitFor("Ogó")) << gm.screen();
      EXPECT_EQ(gm.screen().find(" PZ  "), std::string::npos) << gm.screen();
    }
    gm.press("Escape");  // the preview: the output chooser again
    ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
    gm.press("Escape");
    ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
    gm.press("Escape");
    endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
  }
}

// The report menu's sub-menus stand inside the screen and leave nothing
// behind: the widest (item 1 on the screen), closed, leaves no trace under
// the sub-menu of item 5.
TEST_F(DocumentReportPathTest, TheDocumentReportsSubMenusStandInsideTheScreenAndCloseClean) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  TerminalSession gm(in(withDocuments, {"w"}));
  openDocumentReportMenu(gm, withDocuments);
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("3 Pełna analityka obrotowa wg magazynów i dokumentów il./wart.")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("Pełna analityka obrotowa"));
  gm.type("5");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("3 Wg miasta")) << gm.screen();
  EXPECT_EQ(gm.screen().find("Pełna analityka"), std::string::npos) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the sub-menu
  gm.press("Escape");  // the report menu: the output chooser again
  ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
}

// The preview of the sales by the invoice's issuer, wider than the screen,
// shows its column titles and its totals cut at its frame, as its rows are.
TEST_F(DocumentReportPathTest, TheSalesByIssuerPreviewStaysInsideItsFrame) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  TerminalSession gm(in(withDocuments, {"w"}));
  openDocumentReportMenu(gm, withDocuments);
  gm.type("7");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Zestawienie tylko dla dokumentów WZ")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("7 Wg wystawcy faktury")) << gm.screen();
  gm.type("7");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
  gm.press("PageDown");
  ASSERT_TRUE(gm.waitFor("Raport sprzedaży z dok.WZ wg wystawiającego fakturę")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Razem:")) << gm.screen();
  EXPECT_TRUE(gm.waitFor("Wystawił")) << gm.screen();
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Escape");  // the preview: the output chooser again
  ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
}

// With "Kasować zbiory robocze wydruków" off the first run leaves its work
// table, the second remembers its conditions with it, and the third, under
// the same conditions, asks; the answer computes the report again.
TEST_F(DocumentReportPathTest, ARunUnderTheConditionsOfTheTableLeftAsksWhetherToComputeAgain) {
  const DemoInstallation withDocuments("--products 3 --positions 3");
  setMemFileValues(withDocuments.file("DANE/F01/GMMEM.MEM"), {{"MEMWYDR", xbase::Value("N")}});
  TerminalSession gm(in(withDocuments, {"w"}));
  openDocumentReportMenu(gm, withDocuments);
  for (int time = 0; time < 3; ++time) {
    if (time > 0) {
      gm.press("Enter");  // "Ekran" again
      ASSERT_TRUE(gm.waitFor("1 Zestawienie obrotów wg magazynów i rodz. dok.")) << gm.screen();
    }
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("1 Obroty sumaryczne magazynów")) << gm.screen();
    gm.type("1");
    gm.press("Enter");
    ASSERT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
    gm.press("PageDown");
    if (time == 2) {
      ASSERT_TRUE(gm.waitFor("Naliczyć od nowa?")) << gm.screen();
      EXPECT_TRUE(gm.waitFor("To zestawienie było już dla takich warunków")) << gm.screen();
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor("Przeglądanie obrotów - Sumy na Magazyn")) << gm.screen();
    EXPECT_TRUE(gm.waitFor("Ogółem:")) << gm.screen();
    if (time < 2) EXPECT_EQ(gm.screen().find("Naliczyć od nowa?"), std::string::npos) << gm.screen();
    gm.press("Escape");  // the preview: the output chooser again
    ASSERT_TRUE(gm.waitFor("Ekran")) << gm.screen();
  }
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("0 Zakończenie pracy modułu")) << gm.screen();
  gm.press("Escape");
  endWork(gm, "Koniec pracy modułu RAPORTY:MAGAZYN ?");
}

}  // namespace
}  // namespace gm::testing
