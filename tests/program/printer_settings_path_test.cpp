// The real program gm in a terminal along the printer settings: the
// administration menu's "2 Parametry drukarki" opens the printer settings
// of the demo's printer, the text printer writing into a file of the
// installation. The path ends the work and checks that the terminal was
// given back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage/unicode.h"
#include "program_fixture.h"

namespace gm::testing {
namespace {

class PrinterSettingsPathTest : public ProgramTest {
 protected:
  // The administrator's "A Administracja", "2 Parametry drukarki".
  void openPrinterSettings(TerminalSession& gm) {
    logIn(gm, "ADMIN");
    for (const char* item : {"A", "2"}) {
      gm.type(item);
      gm.press("Enter");
    }
  }
};

TEST_F(PrinterSettingsPathTest, ThePrinterSettingsAreReachedFromTheAdministrationMenu) {
  TerminalSession gm(inInstallation());
  openPrinterSettings(gm);
  ASSERT_TRUE(gm.waitFor("Drukarka: [DRUKARKA DO PLIKU]"));
  EXPECT_TRUE(gm.waitFor("Drukarka igłowa: (■)"));
  gm.press("Escape");
  leaveAdministrationAndEndWork(gm);
}

// The three kinds' radio buttons stand in one column, their prompts
// right-aligned before them.
TEST_F(PrinterSettingsPathTest, TheKindsOfPrinterStandInOneColumn) {
  TerminalSession gm(inInstallation());
  openPrinterSettings(gm);
  ASSERT_TRUE(gm.waitFor("Wirtualna drukarka PDF: ( )")) << gm.screen();
  std::istringstream text(gm.screen());
  std::vector<std::size_t> columns;
  for (std::string row; std::getline(text, row);) {
    const std::string cells = codepage::pl852FromUtf8(row);  // one byte a screen column
    for (const char* prompt : {"Drukarka standardowa: (", "Drukarka igłowa: (", "Wirtualna drukarka PDF: ("}) {
      const std::string wanted = codepage::pl852FromUtf8(prompt);
      const std::size_t at = cells.find(wanted);
      if (at != std::string::npos) columns.push_back(at + wanted.size());
    }
  }
  ASSERT_EQ(columns.size(), 3u) << gm.screen();
  EXPECT_EQ(columns[0], columns[1]) << gm.screen();
  EXPECT_EQ(columns[1], columns[2]) << gm.screen();
  gm.press("Escape");
  leaveAdministrationAndEndWork(gm);
}

// The printer field's drop-down list opens in a window of its own rows, a
// blank column either side of the longest name, right below the field.
TEST_F(PrinterSettingsPathTest, ThePrinterListOpensBelowItsFieldJustAsLargeAsItsNames) {
  TerminalSession gm(inInstallation());
  openPrinterSettings(gm);
  ASSERT_TRUE(gm.waitFor("Drukarka: [DRUKARKA DO PLIKU]v")) << gm.screen();
  gm.press("Space");
  ASSERT_TRUE(gm.waitFor("║ DRUKARKA DO PLIKU ║")) << gm.screen();
  std::istringstream text(gm.screen());
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  ASSERT_GE(rows.size(), 11u);
  EXPECT_NE(rows[7].find("Drukarka: [DRUKARKA DO PLIKU]v"), std::string::npos);
  EXPECT_NE(rows[8].find("╔"), std::string::npos);
  EXPECT_NE(rows[9].find("║ DRUKARKA DO PLIKU ║"), std::string::npos);
  EXPECT_NE(rows[10].find("╚═══════════════════╝"), std::string::npos);
  gm.press("Escape");
  ASSERT_TRUE(gm.waitForGone("║ DRUKARKA DO PLIKU ║")) << gm.screen();
  gm.press("Escape");
  leaveAdministrationAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
