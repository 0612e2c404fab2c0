// A walk of the program's menus as its users take them: for each run mode
// with menus and each kind of demo user (the administrator, a level-1 user
// and a level-3 clerk, both listed in the warehouses' access lists), every
// item of the first menu, and of each menu it opens down to a bounded
// depth, is chosen in a run of its own; in a register, each key its legend
// offers and each of F2 to F12 is pressed in a run of its own too. Whatever
// opens is left by Esc (answering each question with Esc, with its
// proposed answer where Esc changes nothing, and where Esc goes round
// between the question and its form, with the proposed answer, then the
// other one), and the work is ended as the user ends it. Each run is a
// child process, so that a crash is a finding and not the end of the walk.
// A run fails on a signal, an exit status other than that of the user's end
// of work, a screen showing "Undefined function" or "Funkcja niedostępna w
// tej wersji programu.", or a new row in the error log; after the walk of
// each user, a table whose indexes do not agree with its records fails it.
// The paths walked are printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "entry_session.h"
#include "installation_tables.h"
#include "platform/console/keys.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kMostEscapes = 15;
constexpr std::size_t kDeepestMenu = 2;  // the first menu and the menus its items open
constexpr const char* kScreenEnd = "\n--- end of the screen reached\n";
constexpr const char* kFaults[] = {"Undefined function", "Funkcja niedostępna w tej wersji programu."};

// One run: the login, the items of `path` chosen menu by menu (none: only
// the first menu), the key `pressed` (0: none), then Esc until the
// end-of-work question, answered yes.
// Writes the screen the path leads to and any fault seen to `report`; the
// exit status.
int walkOnce(const Installation& installation, const std::vector<std::string>& arguments, const std::string& user,
             const std::vector<std::string>& path, int pressed, const std::string& report) {
  ProgramRun run(installation);
  std::ofstream out(report);
  run.login(user, installation.password(user));
  for (const std::string& item : path) {
    run.type(item);
    run.key(Enter);
  }
  if (pressed != 0) run.key(pressed);
  run.key(kSnapshot);
  int escapes = 0;
  bool first = true;
  std::array<std::string, 2> seen;  // the two screens before, the latest last
  int rounds = 0;
  run.onSnapshot([&] {
    const std::string screen = run.snapshots().back();
    if (first) out << screen << kScreenEnd;
    first = false;
    for (const char* fault : kFaults)
      if (holds(screen, fault)) out << "FAULT " << fault << "\n" << screen;
    if (holds(screen, "Koniec pracy modułu")) {
      run.key(Enter);
    } else if (++escapes <= kMostEscapes) {
      // Where Esc changed nothing, the question's proposed answer; where
      // it goes round between a form and its question, the question's
      // proposed answer, then the other one ("Czy przerwać ...?").
      if (screen == seen[1]) {
        run.key(Enter);
      } else if (screen == seen[0]) {
        run.key(Esc);
        if (++rounds % 2 == 0) run.key(console::key::Left);
        run.key(Enter);
      } else {
        run.key(Esc);
      }
      seen = {seen[1], screen};
      run.key(kSnapshot);
    } else {
      out << "FAULT Esc does not leave\n" << screen;
    }
  });
  return run.run(arguments);
}

// The rows of the error log of the installation (none while there is no
// log), from its header.
std::uint32_t errorLogRows(const Installation& installation) {
  std::ifstream log(installation.root() + "/QD/INSTAL/ERRORLOG.DBF", std::ios::binary);
  unsigned char header[8] = {};
  if (!log.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  return header[4] | header[5] << 8 | header[6] << 16 | std::uint32_t{header[7]} << 24;
}

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal
  std::string screen;  // the screen the path led to
  std::string report;  // the faults seen
};

Outcome inChild(const Installation& installation, const std::vector<std::string>& arguments, const std::string& user,
                const std::vector<std::string>& path, int pressed = 0) {
  const std::uint32_t loggedBefore = errorLogRows(installation);
  const std::string report = installation.root() + "/walk-report.txt";
  std::remove(report.c_str());
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    int status = 1;
    try {
      status = walkOnce(installation, arguments, user, path, pressed, report);
    } catch (const std::exception& e) {
      std::ofstream(report, std::ios::app) << "FAULT exception: " << e.what() << "\n";
    }
    ::_exit(status);
  }
  int raw = 0;
  ::waitpid(child, &raw, 0);
  Outcome outcome;
  outcome.status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
  std::ifstream in(report);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t end = text.find(kScreenEnd);
  outcome.screen = text.substr(0, end);
  if (end != std::string::npos) outcome.report = text.substr(end + std::string(kScreenEnd).size());
  if (errorLogRows(installation) != loggedBefore) outcome.report += "FAULT a new row in the error log\n";
  return outcome;
}

// The hot keys of the items of the menu boxes on `screen` that `before`
// did not show (a menu opened over its parent), but "0" (back, or the end
// of work).
std::vector<std::string> newMenuItems(const std::string& screen, const std::string& before) {
  static const std::regex item("║ ([1-9A-Z]) [^║\n]*║");
  std::vector<std::string> keys;
  for (auto it = std::sregex_iterator(screen.begin(), screen.end(), item); it != std::sregex_iterator(); ++it)
    if (before.find((*it)[0].str()) == std::string::npos) keys.push_back((*it)[1]);
  return keys;
}

std::string shown(const std::vector<std::string>& arguments, const std::string& user,
                  const std::vector<std::string>& path, const std::string& pressed = "") {
  std::string text = "gm";
  for (const std::string& argument : arguments) text += " " + argument;
  text += ", " + user;
  for (const std::string& item : path) text += " " + item + " Enter";
  if (!pressed.empty()) text += " " + pressed;
  return text;
}

struct LegendKey {
  std::string name;  // as the legend or the keyboard shows it
  int key;
};

// The keys a register's legend (the row ending in "Zakończ") offers, by
// their first letters, but the moves to the next and previous record, and
// the function keys F2 to F12; none where the screen shows no register.
std::vector<LegendKey> legendKeys(const std::string& screen) {
  static const std::regex legend("(^|\n)([^\n]*) Zakończ(\n|$)");
  std::smatch found;
  if (!std::regex_search(screen, found, legend)) return {};
  std::vector<LegendKey> keys;
  std::istringstream words(found[2].str());
  for (std::string word; words >> word;)
    if (word != "Następny" && word != "Poprzedni") keys.push_back({word, word[0]});
  for (int n = 2; n <= 12; ++n) keys.push_back({"F" + std::to_string(n), console::key::f(n)});
  return keys;
}

void expectLeftAsTheUserLeavesIt(const Outcome& visit, const std::string& path) {
  EXPECT_EQ(visit.status, 0) << path << "\n" << visit.screen << "\n" << visit.report;
  EXPECT_EQ(visit.report.find("FAULT"), std::string::npos) << path << "\n" << visit.report;
}

// Walks each item the screen of `path` shows that `before` did not, and
// the menus they open, down to kDeepestMenu; the number of paths walked.
int walkMenu(const Installation& installation, const std::vector<std::string>& arguments, const std::string& user,
             const std::vector<std::string>& path, const std::string& screen, const std::string& before) {
  int visited = 0;
  for (const std::string& item : newMenuItems(screen, before)) {
    std::vector<std::string> deeper = path;
    deeper.push_back(item);
    std::cout << "walk: " << shown(arguments, user, deeper) << ", Esc...\n";
    const Outcome visit = inChild(installation, arguments, user, deeper);
    ++visited;
    expectLeftAsTheUserLeavesIt(visit, shown(arguments, user, deeper));
    for (const LegendKey& key : legendKeys(visit.screen)) {
      std::cout << "walk: " << shown(arguments, user, deeper, key.name) << ", Esc...\n";
      expectLeftAsTheUserLeavesIt(inChild(installation, arguments, user, deeper, key.key),
                                  shown(arguments, user, deeper, key.name));
      ++visited;
    }
    if (deeper.size() < kDeepestMenu && visit.status == 0)
      visited += walkMenu(installation, arguments, user, deeper, visit.screen, screen);
  }
  return visited;
}

class MenuWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuWalk, EveryMenuItemIsLeftAsTheUserLeavesIt) {
  const std::vector<std::string> arguments =
      *GetParam() ? std::vector<std::string>{GetParam()} : std::vector<std::string>{};
  int visited = 0;
  for (const char* user : {"ADMIN", "SZEF", "OPERATOR"}) {
    const Installation installation(warehouse::DemoDataSize{20, 200, 2});
    const Outcome menu = inChild(installation, arguments, user, {});
    ASSERT_EQ(menu.status, 0) << shown(arguments, user, {}) << "\n" << menu.screen << "\n" << menu.report;
    EXPECT_FALSE(newMenuItems(menu.screen, "").empty()) << shown(arguments, user, {}) << "\n" << menu.screen;
    visited += walkMenu(installation, arguments, user, {}, menu.screen, "");
    EXPECT_EQ(disagreeingTables(installation.root()), "") << shown(arguments, user, {});
  }
  std::cout << "walk: " << visited << " items visited\n";
}

INSTANTIATE_TEST_SUITE_P(RunModes, MenuWalk, ::testing::Values("", "W", "J", "B", "K", "A"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? info.param : "Full");
                         });

// Run mode M has no menu: it approves the working documents of the
// warehouse given, for those who may, and ends. The demo's working
// documents of every kind (in the first warehouse) are all approved; a
// clerk is refused, and the run says so by its status.
TEST(ApprovalWalk, TheDemosWarehousesAreApprovedAsAWholeByThoseWhoMay) {
  const Installation installation(warehouse::DemoDataSize{20, 200, 2});
  struct Case {
    const char* user;
    const char* warehouse;
    bool approves;
  };
  for (const Case& c : {Case{"OPERATOR", "1", false}, Case{"SZEF", "1", true}, Case{"ADMIN", "2", true}}) {
    const std::vector<std::string> arguments{"M", c.warehouse};
    const Outcome run = inChild(installation, arguments, c.user, {});
    EXPECT_EQ(run.status == 0, c.approves) << shown(arguments, c.user, {}) << " " << run.status << "\n"
                                           << run.screen << "\n" << run.report;
    EXPECT_LT(run.status, 128) << shown(arguments, c.user, {});
    EXPECT_EQ(run.report.find("FAULT"), std::string::npos) << shown(arguments, c.user, {}) << "\n" << run.report;
  }
  EXPECT_EQ(disagreeingTables(installation.root()), "");
}

}  // namespace
}  // namespace gm::e2e
