// The real program gm in a terminal along the printer settings: the
// administration menu's "2 Parametry drukarki" opens the printer settings
// of the demo's printer, the text printer writing into a file of the
// installation. The path ends the work and checks that the terminal was
// given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, ThePrinterSettingsAreReachedFromTheAdministrationMenu) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"A", "2"}) {  // "A Administracja", "2 Parametry drukarki"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Drukarka: [DRUKARKA DO PLIKU]"));
  EXPECT_TRUE(gm.waitFor("Drukarka igłowa: (■)"));
  gm.press("Escape");
  leaveAdministrationAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
