// The signals that end or kill a program holding the terminal, for the life
// of the terminal back end (its one owner):
//   - SIGTERM, SIGHUP and SIGINT are remembered; the back end's next wait
//     for input turns the first into xbase::ProgramEnd (cause Signal, status
//     128 + the signal), so the program ends its work as at the end of work
//     and gives the terminal back through the normal destructors. A second
//     one, when the program did not reach a wait in time, restores the
//     terminal at once and ends the process by that signal.
//   - SIGABRT, SIGSEGV, SIGBUS, SIGFPE and SIGILL (a crash, std::terminate)
//     restore the terminal and then take their previous course.
// The emergency restore writes the saved "leave the screen" bytes and sets
// the terminal modes saved before the back end changed them - both
// async-signal-safe.
//
// The signal state is process state (signal handlers cannot reach anything
// else); at most one TerminalSignals exists at a time. Used by
// terminal_backend.cpp only.
#pragma once

#include <termios.h>

#include <string>

namespace gm::console {

class TerminalSignals {
 public:
  // `modes`: the terminal's modes as found; `leaveBytes`: what switches
  // off what the back end switched on (mouse reports, the alternate
  // screen, attributes, a hidden cursor).
  TerminalSignals(const termios& modes, std::string leaveBytes);
  ~TerminalSignals();
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;
};

// The first ending signal received while a TerminalSignals exists; 0 when
// none.
int receivedEndingSignal();

}  // namespace gm::console
