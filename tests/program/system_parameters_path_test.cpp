// The real program gm in a terminal along the system-parameter form: the
// administration menu's "1 Parametry systemu" opens it, a check box is
// changed and the parameters saved; the form opened again shows the saved
// value. The path ends the work and checks that the terminal was given back.
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace gm::testing {
namespace {

// From the main menu: "A Administracja", "1 Parametry systemu".
void openForm(TerminalSession& gm) {
  for (const char* item : {"A", "1"}) {
    gm.type(item);
    gm.press("Enter");
  }
}

TEST_F(ProgramTest, AChangedSystemParameterIsSavedAndShownAgain) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  openForm(gm);
  ASSERT_TRUE(gm.waitFor("[ ] Kontrola rodzaju towaru"));
  for (int field = 0; field < 9; ++field) gm.press("Down");
  gm.press("Space");
  ASSERT_TRUE(gm.waitFor("[X] Kontrola rodzaju towaru"));
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Zapis parametrów"));
  gm.type("Z");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Parametry zapisane!!"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("I Informacja o module"));
  gm.type("1");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("[X] Kontrola rodzaju towaru"));
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Rezygnacja"));
  gm.type("R");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("I Informacja o module"));
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("A Administracja"));
  gm.press("Escape");
  endWork(gm);
}

// The clerk may only look: Esc on a page offers "Przeglądanie" first, so
// Enter shows the pages again; "Rezygnacja" then leaves the form.
TEST_F(ProgramTest, TheClerkBrowsesTheSystemParametersAgainWithEnter) {
  TerminalSession gm(inInstallation());
  logIn(gm, "OPERATOR");
  openForm(gm);
  ASSERT_TRUE(gm.waitFor("Str.1"));
  gm.press("PgDn");
  ASSERT_TRUE(gm.waitFor("Str.2"));
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Przeglądanie"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Str.1")) << gm.screen();
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("Przeglądanie"));
  gm.type("R");
  gm.press("Enter");
  leaveAdministrationAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
