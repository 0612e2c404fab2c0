/*
 * Drives the program inside a detached tmux server and learns about the run from the pane's text
 * and from small files in a scratch directory. The constructor starts a shell wrapper that saves
 * the terminal's modes, runs the program, saves the modes again and last writes the exit status.
 * waitForExit() polls for that status file, and terminalRestored() compares the two mode files and
 * asks tmux for the pane's flags, so it belongs after a waitForExit() that returned a status. The
 * wrapper then sleeps, which keeps the pane readable until the destructor kills the server.
 */
#include "terminal_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "built_program.h"
#include "support/command.h"
#include "support/file_contents.h"

namespace gm::testing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = 50ms;

// The tmux pane flags of a terminal given back: the normal screen, no mouse
// reporting of any kind, the cursor shown.
constexpr const char* kPaneFlags =
    "#{alternate_on}#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}#{mouse_standard_flag}#{cursor_flag}";
// One digit for each flag of kPaneFlags, in the same order: five zeros for the alternate screen
// and the four mouse flags, then 1 for the visible cursor.
constexpr const char* kRestoredFlags = "000001";

// The process id keeps test processes apart and the counter keeps the sessions of one process
// apart: process 812 gets gm-test-812-0, then gm-test-812-1.
std::string uniqueSocket() {
  static std::atomic<int> counter{0};
  return "gm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// tmux ends its answers with a newline, which would make the comparisons with kRestoredFlags and
// with a parent's process id fail.
std::string withoutLineEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

const char* programFile() { return GM_PROGRAM_FILE; }

bool tmuxAvailable() { return runCommand("tmux -V").status == 0; }

TerminalSession::TerminalSession(const Options& options) : socket_(uniqueSocket()) {
  std::string program = shellQuoted(programFile());
  for (const std::string& argument : options.arguments) program += " " + shellQuoted(argument);
  const std::string before = shellQuoted(scratch_.file("modes-before"));
  const std::string after = shellQuoted(scratch_.file("modes-after"));
  // The wrapper writes the status under another name and moves it into place, because
  // waitForExit() reads the file as soon as it exists and must not find it empty.
  const std::string status = shellQuoted(scratch_.file("status"));
  // The wrapper keeps the pane after the program so that the terminal it
  // left behind can be examined.
  const std::string wrapper = "cd " + shellQuoted(options.directory) + " && stty -g > " + before + "; (" +
                              options.prelude + "\n exec " + program + "); code=$?; stty -g > " + after + "; echo $code > " + status + ".new; mv " + status +
                              ".new " + status + "; exec sleep 3600";
  const std::string settings = scratch_.file("settings");
  // The wrapper is quoted twice: one layer is taken off by the shell that runs tmux, the other by
  // the shell that tmux starts for the pane. With /dev/null as its configuration, tmux ignores the
  // user's own settings.
  tmux("-f /dev/null new-session -d -s gm -x " + std::to_string(options.columns) + " -y " +
       std::to_string(options.rows) + " -e GM_SETTINGS_DIR=" + shellQuoted(settings) +
       " -e GM_SCREEN_EDGE_LOG=" + shellQuoted(scratch_.file("screen-edges")) + " " +
       shellQuoted("sh -c " + shellQuoted(wrapper)));
}

TerminalSession::~TerminalSession() { tmux("kill-server"); }

// The arguments reach the shell as they stand, so callers quote what needs it. The exit status is
// dropped; a tmux error only shows as text in the result.
std::string TerminalSession::tmux(const std::string& arguments) const {
  return runCommand("tmux -L " + socket_ + " " + arguments).output;
}

// With -l tmux sends the text literally, so "Enter" is typed as five letters; press() leaves -l
// out to have the same word looked up as a key.
void TerminalSession::type(std::string_view text) { tmux("send-keys -t gm -l " + shellQuoted(std::string(text))); }

void TerminalSession::press(std::string_view key) { tmux("send-keys -t gm " + std::string(key)); }

void TerminalSession::resize(int columns, int rows) {
  tmux("resize-window -t gm -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TerminalSession::screen() const { return tmux("capture-pane -p -t gm"); }

// The text must fit within one row, since rows are joined by line ends. A timeout adds a non-fatal
// failure, so a test that cannot go on has to assert the result.
bool TerminalSession::waitFor(std::string_view text, std::chrono::seconds patience) {
  const auto deadline = Clock::now() + patience;
  std::string shown;
  while (Clock::now() < deadline) {
    shown = screen();
    if (shown.find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  ADD_FAILURE() << "the screen did not show \"" << text << "\"; it shows:\n" << shown;
  return false;
}

// Returns at once when the text is not there at the first look, so wait for it to appear before
// waiting for it to go.
bool TerminalSession::waitForGone(std::string_view text, std::chrono::seconds patience) {
  const auto deadline = Clock::now() + patience;
  std::string shown;
  while (Clock::now() < deadline) {
    shown = screen();
    if (shown.find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(kPollInterval);
  }
  ADD_FAILURE() << "the screen still shows \"" << text << "\":\n" << shown;
  return false;
}

std::string TerminalSession::drawnPastEdges() const {
  const std::string log = scratch_.file("screen-edges");
  return std::filesystem::exists(log) ? readFile(log) : std::string();
}

std::optional<int> TerminalSession::waitForExit(std::chrono::seconds patience) {
  const auto deadline = Clock::now() + patience;
  const std::string status = scratch_.file("status");
  while (Clock::now() < deadline) {
    if (std::filesystem::exists(status)) return std::stoi(readFile(status));
    std::this_thread::sleep_for(kPollInterval);
  }
  ADD_FAILURE() << "the program did not end; the screen shows:\n" << screen();
  return std::nullopt;
}

// Reads the first four fields of each /proc/<pid>/stat: id, name in parentheses, state and parent.
// Entries without such a file, and processes that end meanwhile, fail the read and are skipped.
int TerminalSession::programId() const {
  const std::string shell = withoutLineEnd(tmux("display-message -p -t gm '#{pane_pid}'"));
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state, parent;
    if (!(stat >> pid >> name >> state >> parent)) continue;
    if (parent == shell && name == "(gm)") return std::stoi(pid);
  }
  return 0;
}

bool TerminalSession::terminalRestored() const {
  const std::string before = readFile(scratch_.file("modes-before"));
  const std::string after = readFile(scratch_.file("modes-after"));
  const std::string flags = withoutLineEnd(tmux("display-message -p -t gm '" + std::string(kPaneFlags) + "'"));
  // Two empty files would compare equal, so modes that were not recorded must count as a failure
  // of their own.
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(before, after) << "the terminal's modes were not put back";
  EXPECT_EQ(flags, kRestoredFlags) << "alternate screen, mouse reports (any, button, SGR, standard), cursor";
  return !before.empty() && before == after && flags == kRestoredFlags;
}

}  // namespace gm::testing
