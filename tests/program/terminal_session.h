// The built program `gm` in a real terminal: a tmux server of its own runs
// it in one pane (80x25 unless asked otherwise) inside a small shell
// wrapper that notes the terminal's modes before and after the program and
// its exit status. Tests type and press keys as a user would, read the pane
// as text and wait for what should appear.
//
// To add a main path of a new feature: start a TerminalSession in an
// installation (demo_installation.h of this directory), log in, press the
// keys of the path, waitFor() its screens, and check the files it wrote and
// the exit status. Each session has its own tmux socket, so tests may run
// in parallel. Needs tmux (scripts/install-deps.sh installs it).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace gm::testing {

// The program file of the built gm.
const char* programFile();

// Whether tmux can be run.
bool tmuxAvailable();

class TerminalSession {
 public:
  struct Options {
    std::string directory;               // where gm starts
    std::vector<std::string> arguments;  // gm's arguments
    int columns = 80;
    int rows = 25;
    // Shell commands run just before gm, for gm alone (limits: "ulimit -f 0").
    std::string prelude;
  };

  explicit TerminalSession(const Options& options);
  ~TerminalSession();  // ends the tmux server and whatever still runs in it
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Types the characters as they are.
  void type(std::string_view text);
  // Presses one key by its tmux name: "Enter", "Escape", "Down", "F1",
  // "S-F10", "C-q" ...
  void press(std::string_view key);
  void resize(int columns, int rows);

  // The pane's rows as UTF-8 text, one line each.
  std::string screen() const;
  // Waits until the screen shows the text; false (with the screen in the
  // test's log) when it did not within the time.
  bool waitFor(std::string_view text, std::chrono::seconds patience = std::chrono::seconds(60));
  // Waits until the screen no longer shows the text (a window closed), so
  // that the next key is not read together with the Esc that closed it.
  bool waitForGone(std::string_view text, std::chrono::seconds patience = std::chrono::seconds(60));
  // The program's exit status once it has ended; none when it did not end
  // within the time.
  std::optional<int> waitForExit(std::chrono::seconds patience = std::chrono::seconds(60));

  // What the program drew past the screen's edges so far, a line each
  // ("top,left-bottom,right text"); empty when everything fit.
  std::string drawnPastEdges() const;

  // The process id of the running program; 0 when it is not running.
  int programId() const;

  // After the program ended: whether it gave the terminal back as it found
  // it - the same line modes, no mouse reports, the normal screen and a
  // visible cursor.
  bool terminalRestored() const;

 private:
  std::string tmux(const std::string& arguments) const;

  TempDir scratch_;
  std::string socket_;
};

}  // namespace gm::testing
