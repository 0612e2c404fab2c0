// The fixture of the tests of the real program: a demo installation made
// by the built gm itself (`gm --make-demo`), its users' passwords as the
// program wrote them, and the steps every path starts with.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/temp_dir.h"
#include "terminal_session.h"

namespace gm::testing {

class DemoInstallation {
 public:
  // `options` are added to the command line (such as "--products 3").
  explicit DemoInstallation(const std::string& options = "");
  const std::string& root() const { return root_; }
  std::string file(const std::string& relative) const { return root_ + "/" + relative; }
  std::string password(const std::string& identifier) const;
  // What `gm --make-demo` printed.
  const std::string& printed() const { return printed_; }

 private:
  TempDir directory_;
  std::string root_;
  std::string printed_;
  std::map<std::string, std::string> passwords_;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  // gm started in the installation with the arguments.
  TerminalSession::Options inInstallation(std::vector<std::string> arguments = {}) const {
    return in(installation_, std::move(arguments));
  }
  // gm started in another installation with the arguments.
  static TerminalSession::Options in(const DemoInstallation& installation, std::vector<std::string> arguments = {}) {
    TerminalSession::Options options;
    options.directory = installation.root();
    options.arguments = std::move(arguments);
    return options;
  }
  // Logs the user in at the identifier dialog and waits for the main menu
  // (showing `menuText`).
  void logIn(TerminalSession& session, const std::string& identifier,
             const char* menuText = "GOSPODARKA MATERIAŁOWA") {
    logIn(session, identifier, installation_, menuText);
  }
  // Answers the end-of-work question the main menu's Esc asked and checks
  // that the program ends with status 0 and gives the terminal back.
  static void endWork(TerminalSession& session, const char* question = "Koniec pracy modułu MAGAZYN ?");
  // From the administration menu back to the main menu, whose Esc then
  // asks the end-of-work question; ends the work as endWork does.
  static void leaveAdministrationAndEndWork(TerminalSession& session);
  // From the main menu: "2 Obsługa Kartotek", then the card menu's item
  // `item` (its text `itemText`), and waits for the register's `title`.
  static void openCardRegister(TerminalSession& session, const char* item, const char* itemText, const char* title);
  static void logIn(TerminalSession& session, const std::string& identifier, const DemoInstallation& installation,
                    const char* menuText = "GOSPODARKA MATERIAŁOWA");
  // In the output chooser (waited for by its "Zbiór CSV"): the cursor on
  // "Zbiór", under "Ekran" and "Drukarka".
  static void pointAtFileOutput(TerminalSession& session);
  // "Zbiór" chosen and the file's name typed over the one proposed.
  static void printToFile(TerminalSession& session, const std::string& name);
  // The text of the installation's file `name`.PRN once its report has
  // ended with "KONIEC ZESTAWIENIA" (what it holds after ten seconds
  // otherwise).
  static std::string printedReport(const DemoInstallation& installation, const std::string& name);

  DemoInstallation installation_;
};

}  // namespace gm::testing
