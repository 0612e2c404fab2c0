// The real program gm in a terminal along the user's function-key macros:
// the administration menu's "4 Definiowanie klawiszy" takes a macro for F2
// and writes it into the macro file of the folder the program works in.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

// The file's bytes once they hold `text` (the program writes it on its own
// time), or as they are after a minute.
std::string readWhenItHolds(const std::string& path, std::string_view text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string bytes = readFile(path);
  while (bytes.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bytes = readFile(path);
  }
  return bytes;
}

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
  // The administration menu stays in sight behind the form, so the screen
  // does not tell when the file is written.
  const std::string stored = readWhenItHolds(installation_.file("GMDEF.MEM"), "Magazyn 1");
  ASSERT_TRUE(gm.waitFor("I Informacja o module"));
  EXPECT_NE(stored.find("DEFMEM2"), std::string::npos);
  EXPECT_NE(stored.find("Magazyn 1"), std::string::npos);
  gm.press("Escape");
  ASSERT_TRUE(gm.waitFor("A Administracja"));
  gm.press("Escape");
  endWork(gm);
}

}  // namespace
}  // namespace gm::testing
