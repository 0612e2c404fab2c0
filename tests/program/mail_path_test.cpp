// The real program gm in a terminal along the mail of print files: Alt+S
// from the main menu tells that mail is not switched on for the user, and
// the administration menu opens the user's mail settings. The path ends
// the work and checks that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, AltSAndTheMailSettingsAreReachedFromTheMainMenu) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  gm.press("M-s");
  ASSERT_TRUE(gm.waitFor("Obsługa poczty nieaktywna."));
  gm.press("Enter");
  for (const char* item : {"A", "S"}) {  // "A Administracja", "S Obsługa poczty"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Obsługa poczty aktywna:"));
  for (const char* button : {"[Hasło]║", "[Więcej]║"})  // each whole inside the frame
    EXPECT_NE(gm.screen().find(button), std::string::npos) << button << "\n" << gm.screen();
  gm.press("Escape");
  leaveAdministrationAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
