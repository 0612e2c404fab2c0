/*
 * Builds a demo installation by running the program itself, then drives the program's screens
 * through a terminal session. Each step waits for a text on the screen before it sends the next
 * keys, so keys don't reach a window that isn't open yet. A failed ASSERT leaves only the helper
 * it stands in; the calling test runs on unless it checks for the failure.
 */
#include "program_fixture.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/codepage/unicode.h"

#include "support/command.h"
#include "support/file_contents.h"

namespace gm::testing {

// root_ is built from directory_, so directory_ must stay declared before it in the class.
DemoInstallation::DemoInstallation(const std::string& options) : root_(directory_.file("demo")) {
  const CommandResult made =
      runCommand(shellQuoted(programFile()) + " --make-demo " + shellQuoted(root_) + (options.empty() ? "" : " " + options));
  printed_ = made.output;
  // EXPECT, because gtest's ASSERT macros return and can't be used in a constructor; after a
  // failure the passwords are still read.
  EXPECT_EQ(made.status, 0) << made.output;
  std::istringstream lines(readFile(file("hasla-demo.txt")));
  std::string identifier, password;
  while (lines >> identifier >> password) passwords_[identifier] = password;
}

// An unknown identifier gives an empty string, so logIn would type no password for it.
std::string DemoInstallation::password(const std::string& identifier) const {
  const auto found = passwords_.find(identifier);
  return found == passwords_.end() ? std::string() : found->second;
}

void ProgramTest::logIn(TerminalSession& session, const std::string& identifier, const DemoInstallation& installation,
                        const char* menuText) {
  ASSERT_TRUE(session.waitFor("Podaj identyfikator użytkownika"));
  session.type(identifier);
  session.press("Enter");
  ASSERT_TRUE(session.waitFor("podaj hasło"));
  session.type(installation.password(identifier));
  session.press("Enter");
  ASSERT_TRUE(session.waitFor(menuText));
}

void ProgramTest::endWork(TerminalSession& session, const char* question) {
  ASSERT_TRUE(session.waitFor(question)) << session.screen();
  session.press("Enter");
  // The exit is waited for first, so the terminal is checked after the program has ended.
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_TRUE(session.terminalRestored());
}

void ProgramTest::leaveAdministrationAndEndWork(TerminalSession& session) {
  ASSERT_TRUE(session.waitFor("I Informacja o module")) << session.screen();
  session.press("Escape");
  ASSERT_TRUE(session.waitFor("A Administracja")) << session.screen();
  session.press("Escape");
  endWork(session);
}

void ProgramTest::openCardRegister(TerminalSession& session, const char* item, const char* itemText,
                                   const char* title) {
  ASSERT_TRUE(session.waitFor("2 Obsługa Kartotek")) << session.screen();
  session.type("2");
  session.press("Enter");
  ASSERT_TRUE(session.waitFor(itemText)) << session.screen();
  session.type(item);
  session.press("Enter");
  ASSERT_TRUE(session.waitFor(title)) << session.screen();
}

void ProgramTest::pointAtFileOutput(TerminalSession& session) {
  ASSERT_TRUE(session.waitFor("Zbiór CSV")) << session.screen();
  session.press("Home");
  session.press("Down");
  session.press("Down");
}

void ProgramTest::printToFile(TerminalSession& session, const std::string& name) {
  session.press("Enter");  // "Zbiór"
  ASSERT_TRUE(session.waitFor("chcesz skierować wydruk:")) << session.screen();
  session.press("C-y");
  session.type(name);
  session.press("Enter");
}

std::string ProgramTest::printedReport(const DemoInstallation& installation, const std::string& name) {
  std::string text;
  // At most 100 reads, 100 ms apart, make about ten seconds; the file is read whole each time
  // because the report may still be growing.
  for (int i = 0; i < 100 && text.find("KONIEC ZESTAWIENIA") == std::string::npos; ++i) {
    text = codepage::utf8FromPl852(readFile(installation.file(name + ".PRN")));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Running out of time reports no failure here, so the caller has to check the text.
  return text;
}

}  // namespace gm::testing
