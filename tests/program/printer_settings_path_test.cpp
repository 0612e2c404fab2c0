// The real program gm in a terminal along the printer settings: the
// administration menu's "2 Parametry drukarki" opens the printer list,
// which - with no printer configured and none installed - offers to read
// the installed printers and then says there are none. The path ends the
// work and checks that the terminal was given back.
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
  ASSERT_TRUE(gm.waitFor("Brak drukarek zainstalowanych w systemie."));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Brak zdefiniowanych drukarek."));
  ASSERT_TRUE(gm.waitFor("Przepisz z Windows"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Brak zainstalowanych drukarek"));
  gm.press("Enter");
  leaveAdministrationAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
