#include "platform/console/terminal_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace gm::console {

namespace {

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array<int, 5> kCrashSignals = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::size_t kMostLeaveBytes = 256;

// What the handlers need, filled before they are installed.
termios gModes{};
char gLeaveBytes[kMostLeaveBytes];
std::size_t gLeaveLength = 0;
volatile sig_atomic_t gEndingSignal = 0;
volatile sig_atomic_t gRestored = 0;
struct sigaction gPrevious[NSIG];

void restoreTerminal() {
  if (gRestored) return;
  gRestored = 1;
  std::size_t written = 0;
  while (written < gLeaveLength) {
    const ssize_t n = ::write(STDOUT_FILENO, gLeaveBytes + written, gLeaveLength - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gModes);
}

// Ends the process by the signal with its default action.
[[noreturn]] void dieBy(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
  ::_exit(128 + signal);
}

void onEndingSignal(int signal) {
  if (gEndingSignal == 0) {
    gEndingSignal = signal;
    return;
  }
  restoreTerminal();
  dieBy(signal);
}

// A crash: the terminal first, then the course the signal had before (the
// default, or a sanitizer's report). A fault signal raised again by the
// same instruction reaches the previous action; a sent one is raised again.
void onCrashSignal(int signal, siginfo_t* info, void*) {
  restoreTerminal();
  ::sigaction(signal, &gPrevious[signal], nullptr);
  if (info == nullptr || info->si_code <= 0) ::raise(signal);
}

void install(int signal, const struct sigaction& action) { ::sigaction(signal, &action, &gPrevious[signal]); }

}  // namespace

TerminalSignals::TerminalSignals(const termios& modes, std::string leaveBytes) {
  gModes = modes;
  gLeaveLength = std::min(leaveBytes.size(), kMostLeaveBytes);
  std::memcpy(gLeaveBytes, leaveBytes.data(), gLeaveLength);
  gEndingSignal = 0;
  gRestored = 0;
  struct sigaction ending {};
  ending.sa_handler = onEndingSignal;
  sigemptyset(&ending.sa_mask);
  for (int signal : kEndingSignals) install(signal, ending);
  struct sigaction crash {};
  crash.sa_sigaction = onCrashSignal;
  crash.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&crash.sa_mask);
  for (int signal : kCrashSignals) install(signal, crash);
}

TerminalSignals::~TerminalSignals() {
  for (int signal : kEndingSignals) ::sigaction(signal, &gPrevious[signal], nullptr);
  for (int signal : kCrashSignals) ::sigaction(signal, &gPrevious[signal], nullptr);
  gLeaveLength = 0;
}

int receivedEndingSignal() { return gEndingSignal; }

}  // namespace gm::console
