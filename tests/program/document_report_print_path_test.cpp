// The real program gm in a terminal printing document reports to a file:
// from "2 Wydruki z obrotów" the output chooser's "Zbiór", the file's name,
// the report menu, its sub-menu and the filter form confirmed; the file
// read back. The operation kinds' report heads its group with the kind and
// the accounts; the deliveries issued by WZ close with their totals only
// for a user who may see prices hidden from the clerks.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/codepage/unicode.h"
#include "program_fixture.h"
#include "support/file_contents.h"
#include "support/mem_file_values.h"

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
    ASSERT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
    gm.press("Home");
    gm.press("Down");
    gm.press("Down");
  }

  // The report of the menu items printed to the file `name`.PRN; its text
  // once the report has ended (the chooser is back).
  std::string print(TerminalSession& gm, const std::string& name, const std::vector<const char*>& items,
                    bool settlementsMissing = false) {
    gm.press("Enter");  // "Zbiór"
    EXPECT_TRUE(gm.waitFor("chcesz skierować wydruk:")) << gm.screen();
    gm.press("C-y");
    gm.type(name);
    gm.press("Enter");
    EXPECT_TRUE(gm.waitFor("A Zestawienia wg rodzaju operacji")) << gm.screen();
    for (const char* item : items) {
      gm.type(item);
      gm.press("Enter");
    }
    EXPECT_TRUE(gm.waitFor("Warunki zestawienia")) << gm.screen();
    gm.press("PageDown");
    if (settlementsMissing) {  // the settlements of another module are not installed
      EXPECT_TRUE(gm.waitFor("DOKOBROT.DBF")) << gm.screen();
      gm.press("Enter");
    }
    EXPECT_TRUE(gm.waitFor("Zbiór CSV")) << gm.screen();
    std::string text;
    for (int i = 0; i < 100 && text.find("KONIEC ZESTAWIENIA") == std::string::npos; ++i) {
      text = codepage::utf8FromPl852(readFile(demo_.file(name + ".PRN")));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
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
    const std::string printed = print(gm, c.user, {"B", "1"}, true);
    EXPECT_NE(printed.find("wg Dostawcy - * dostawa zapłacona"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("\r\nRazem:") != std::string::npos, c.totals) << c.user << "\n" << printed;
    leave(gm);
  }
}

}  // namespace
}  // namespace gm::testing
