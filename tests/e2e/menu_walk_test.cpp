// A walk of the program's menus as its users take them: for each run mode
// with menus and each kind of demo user (the administrator, a level-1 user
// and a level-3 clerk, both listed in the warehouses' access lists), every
// item of the first menu is chosen in a run of its own, whatever it opens
// is left by Esc (answering each question with Esc, with its proposed
// answer where Esc changes nothing, and where Esc goes round between the
// question and its form, with the proposed answer, then the other one), and the work is ended as
// the user ends it. Each run is a child process, so that a crash is a
// finding and not the end of the walk. A run fails on a signal, an exit
// status other than that of the user's end of work, or a screen showing
// "Undefined function" or "Funkcja niedostępna w tej wersji programu.".
// The paths walked are printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

constexpr int kMostEscapes = 15;
constexpr const char* kFaults[] = {"Undefined function", "Funkcja niedostępna w tej wersji programu."};

// One run: the login, `item` chosen in the first menu (none: only the
// menu), then Esc until the end-of-work question, answered yes. Writes
// the first menu's screen and any fault seen to `report`; the exit status.
int walkOnce(const Installation& installation, const std::string& mode, const std::string& user,
             const std::string& item, const std::string& report) {
  ProgramRun run(installation);
  std::ofstream out(report);
  run.login(user, installation.password(user));
  if (!item.empty()) {
    run.type(item);
    run.key(Enter);
  }
  run.key(kSnapshot);
  int escapes = 0;
  bool first = true;
  std::array<std::string, 2> seen;  // the two screens before, the latest last
  int rounds = 0;
  run.onSnapshot([&] {
    const std::string screen = run.snapshots().back();
    if (first && item.empty()) out << screen;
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
  return run.run(mode.empty() ? std::vector<std::string>{} : std::vector<std::string>{mode});
}

struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal
  std::string report;
};

Outcome inChild(const Installation& installation, const std::string& mode, const std::string& user,
                const std::string& item) {
  const std::string report = installation.root() + "/walk-report.txt";
  std::remove(report.c_str());
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    int status = 1;
    try {
      status = walkOnce(installation, mode, user, item, report);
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
  outcome.report.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return outcome;
}

// The hot keys of the items of the menu box on the screen, but "0"
// (back, or the end of work).
std::vector<std::string> menuItems(const std::string& screen) {
  static const std::regex item("║ ([1-9A-Z]) [^║\n]*║");
  std::vector<std::string> keys;
  for (auto it = std::sregex_iterator(screen.begin(), screen.end(), item); it != std::sregex_iterator(); ++it)
    keys.push_back((*it)[1]);
  return keys;
}

struct Walk {
  const char* mode;  // the first argument ("" for the full module)
  const char* user;
};

class MenuWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(MenuWalk, EveryItemOfTheFirstMenuIsLeftAsTheUserLeavesIt) {
  const std::string mode = GetParam();
  int visited = 0;
  for (const char* user : {"ADMIN", "SZEF", "OPERATOR"}) {
    const Installation installation(warehouse::DemoDataSize{20, 200, 2});
    const Outcome menu = inChild(installation, mode, user, "");
    ASSERT_EQ(menu.status, 0) << mode << " " << user << "\n" << menu.report;
    const std::vector<std::string> items = menuItems(menu.report);
    EXPECT_FALSE(items.empty()) << mode << " " << user << "\n" << menu.report;
    for (const std::string& item : items) {
      std::cout << "walk: " << (mode.empty() ? "full" : mode) << " " << user << " " << item << " Enter, Esc...\n";
      const Outcome visit = inChild(installation, mode, user, item);
      ++visited;
      EXPECT_EQ(visit.status, 0) << mode << " " << user << " " << item << "\n" << visit.report;
      EXPECT_EQ(visit.report.find("FAULT"), std::string::npos) << mode << " " << user << " " << item << "\n"
                                                               << visit.report;
    }
  }
  std::cout << "walk: " << visited << " items visited\n";
}

INSTANTIATE_TEST_SUITE_P(RunModes, MenuWalk, ::testing::Values("", "W", "J", "B", "K", "A"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? info.param : "Full");
                         });

}  // namespace
}  // namespace gm::e2e
