// The real program gm in a terminal: the demo installation, the login, the
// main menu and the end of work, an error nobody answers, a termination
// signal, a terminal too small or unable to place the cursor, a start
// outside an installation, --help.
// Each path checks the exit status and that the terminal was given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>
#include <vector>

#include "program_fixture.h"
#include "support/command.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

// The monthly session log and the running sessions of the installation.
std::string sessionLog(const DemoInstallation& installation) {
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(installation.file("QD/INSTAL/LOGS")))
    text += readFile(entry.path().string());
  return text;
}

TEST_F(ProgramTest, TheDemoInstallationTellsItsPasswordsOnceAndKeepsThemForItsOwnerOnly) {
  for (const char* user : {"ADMIN", "OPERATOR"}) {
    EXPECT_EQ(installation_.password(user).size(), 10u) << user;
    EXPECT_NE(installation_.printed().find(std::string(user) + "  " + installation_.password(user)), std::string::npos);
  }
  struct stat info {};
  ASSERT_EQ(::stat(installation_.file("hasla-demo.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const CommandResult again = runCommand(shellQuoted(programFile()) + " --make-demo " + shellQuoted(installation_.root()));
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("jest już instalacja"), std::string::npos) << again.output;
}

TEST_F(ProgramTest, ALoginReachesTheMainMenuAndTheEndOfWorkGivesTheTerminalBack) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  EXPECT_TRUE(gm.waitFor("Zestaw danych:Magazyn demonstracyjny"));
  EXPECT_TRUE(gm.waitFor("0 Zakończenie pracy modułu"));
  gm.press("Escape");
  endWork(gm);
  EXPECT_NE(sessionLog(installation_).find("-Logout-"), std::string::npos);
}

// Ctrl+F10 shows the memory figure "<kilobytes>k" at the right end of the
// header, and takes it away again.
TEST_F(ProgramTest, CtrlF10SwitchesTheMemoryFigureOfTheHeader) {
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  const std::regex figure("[0-9]+k\\s*$");
  // Whether the header comes to show the figure (or not) within a few seconds.
  const auto headerShows = [&](bool shown) {
    for (int i = 0; i < 100; ++i) {
      const std::string screen = gm.screen();
      if (std::regex_search(screen.substr(0, screen.find('\n')), figure) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  ASSERT_TRUE(headerShows(false)) << gm.screen();
  gm.press("C-F10");
  EXPECT_TRUE(headerShows(true)) << gm.screen();
  gm.press("C-F10");
  EXPECT_TRUE(headerShows(false)) << gm.screen();
  gm.press("Escape");
  endWork(gm);
}

TEST_F(ProgramTest, AnErrorNobodyAnswersIsShownAndEndsTheProgramWithTheTerminalGivenBack) {
  // Every write fails (the file-size limit at 0): the login's write to the
  // users table is an error the handler does not answer.
  TerminalSession::Options options = inInstallation();
  options.prelude = "trap '' XFSZ; ulimit -f 0";
  TerminalSession gm(options);
  ASSERT_TRUE(gm.waitFor("Podaj identyfikator użytkownika"));
  gm.type("ADMIN");
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("podaj hasło"));
  gm.type(installation_.password("ADMIN"));
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("ERRORLOG.DBF"));  // the error log cannot be written either
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Te informacje oraz wydruk"));
  EXPECT_TRUE(gm.waitFor("Błąd zapisu zbioru UZYTK.DBF")) << gm.screen();  // in the program's words
  gm.press("Enter");  // "Koniec"
  EXPECT_EQ(gm.waitForExit(), 1);
  EXPECT_TRUE(gm.terminalRestored());
}

// At the main menu, and inside a document register whose hot keys are on
// when the program ends (they are let go after the console is gone).
TEST_F(ProgramTest, SigtermEndsTheWorkAsTheEndOfWorkDoesAndGivesTheTerminalBack) {
  const struct {
    std::vector<const char*> menuChoices;
    const char* shown;
  } places[] = {{{}, "Obsługa Dokumentów"}, {{"3", "1", "2"}, "Dokumenty robocze PZ"}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.shown);
    TerminalSession gm(inInstallation());
    logIn(gm, "ADMIN");
    for (const char* choice : place.menuChoices) {
      gm.type(choice);
      gm.press("Enter");
    }
    if (!place.menuChoices.empty()) {
      ASSERT_TRUE(gm.waitFor("Numer"));
      gm.type("1");
      gm.press("Enter");
    }
    ASSERT_TRUE(gm.waitFor(place.shown)) << gm.screen();
    const int program = gm.programId();
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    EXPECT_EQ(gm.waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(gm.terminalRestored());
    EXPECT_NE(sessionLog(installation_).find("-Logout-"), std::string::npos);
    EXPECT_EQ(readFile(installation_.file("QD/INSTAL/RejStart.ini")).find("ADMIN"), std::string::npos);
  }
}

TEST_F(ProgramTest, ATerminalTooSmallAsksToBeEnlargedUntilItIs) {
  TerminalSession::Options options = inInstallation();
  options.columns = 70;
  options.rows = 20;
  TerminalSession gm(options);
  ASSERT_TRUE(gm.waitFor("Powiększ okno terminala do 80x25 (teraz 70x20)"));
  gm.resize(80, 25);
  ASSERT_TRUE(gm.waitFor("Podaj identyfikator użytkownika"));
  gm.press("Escape");  // no login: the program ends
  EXPECT_EQ(gm.waitForExit(), 1);
  EXPECT_TRUE(gm.terminalRestored());
}

// A terminal that cannot place the cursor, or none named at all, is
// refused as a small window is asked to be enlarged: in Polish, before any
// screen is drawn.
TEST_F(ProgramTest, ATerminalWithoutCursorAddressingOrNoneNamedIsRefusedInPolish) {
  const struct {
    const char* prelude;
    const char* said;
  } cases[] = {{"export TERM=dumb", "gm: terminal \"dumb\" nie ustawia kursora na ekranie"},
               {"unset TERM", "gm: nie ustawiono typu terminala (zmienna TERM)"}};
  for (const auto& c : cases) {
    TerminalSession::Options options = inInstallation();
    options.prelude = c.prelude;
    TerminalSession gm(options);
    EXPECT_TRUE(gm.waitFor(c.said)) << c.prelude;
    EXPECT_TRUE(gm.waitFor("co najmniej 80x25")) << c.prelude;
    EXPECT_EQ(gm.waitForExit(), 1) << c.prelude;
    EXPECT_EQ(gm.screen().find("Error opening terminal"), std::string::npos) << gm.screen();
  }
}

TEST(ProgramCommandLine, OutsideAnInstallationOneMessageNamesTheDirectoryAndTheWayToADemo) {
  TempDir empty;
  const CommandResult run = runCommand("cd " + shellQuoted(empty.path()) + " && " + shellQuoted(programFile()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("brak instalacji programu: w katalogu " + empty.path() + "/QD/INSTAL/"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("gm --make-demo KATALOG"), std::string::npos);
}

TEST(ProgramCommandLine, HelpShowsTheRunModesAndOptions) {
  const CommandResult help = runCommand(shellQuoted(programFile()) + " --help");
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"Użycie: gm [TRYB] [MAGAZYN] [KEYB=klawisze]", "--make-demo KATALOG", "GM_SETTINGS_DIR"})
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace gm::testing
