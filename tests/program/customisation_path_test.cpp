// The real program gm in a terminal along the user's function-key macros:
// the administration menu's "4 Definiowanie klawiszy" takes a macro for F2
// and writes it into the macro file of the folder the program works in.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, AFunctionKeyMacroIsDefinedAndSaved) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"A", "4"}) {  // "A Administracja", "4 Definiowanie klawiszy"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Podaj definicje klawiszy funkcyjnych:"));
  ASSERT_TRUE(gm.waitFor("F12:"));
  gm.type("Magazyn 1");
  gm.press("NPage");  // PgDn saves the form
  ASSERT_TRUE(gm.waitFor("I Informacja o module"));
  const std::string stored = readFile(installation_.file("GMDEF.MEM"));
  EXPECT_NE(stored.find("DEFMEM2"), std::string::npos);
  EXPECT_NE(stored.find("Magazyn 1"), std::string::npos);
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("A Administracja"));
  gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
