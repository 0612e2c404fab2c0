// The windowed register over the test register (register_fixture.h): the
// menu bar's letters act without Alt, the items a user without the right
// to change data does not get, and registers of the group started in
// windows of their own - each on the starting thread's tables, records and
// orders, brought to the front instead of started twice, closed with Esc -
// with the reopening of the tables stopping at the first that fails, and
// drawing past the screen's edges told from a window as from the session.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "library/screen/register_group.h"
#include "library/screen/register_windows.h"
#include "library/screen/windowed_register.h"
#include "platform/console/keys.h"
#include "platform/xbase/native_block.h"
#include "register_fixture.h"

namespace gm::screen::test {
namespace {

using xbase::Value;
namespace key = console::key;

constexpr int kWindowKey = -7;  // F8
constexpr int kMenuRow = 2;

class WindowedRegisterTest : public RegisterTest {
 protected:
  void runWindowed(std::initializer_list<int> codes) {
    keys(codes);
    const xbase::Routine routine("TEST_REGISTER");
    xbase::context().memvars.declarePrivate("R_KOD", Value(""));
    xbase::context().memvars.declarePrivate("R_NAZWA", Value(""));
    runWindowedRegister(console(), params);
  }
  // The group's register "Okno" under F8, whose start block runs `body`
  // in the window's thread.
  void addWindowRegister(std::function<void()> body) {
    GroupEntry entry;
    entry.block = Value(xbase::nativeBlock([body](std::span<Value>) {
      body();
      return Value();
    }));
    entry.label = "Okno";
    RegisterGroup& group = registerGroup();
    group.add(group.registers, console::key::f(8), std::move(entry));
  }
  // At each snapshot mark, what the thread that reads keys then sees.
  struct Seen {
    std::thread::id thread;
    std::vector<std::string> titles;
    std::string code;  // of its goods table, "" when not open
    std::string menuRow;
  };
  std::vector<Seen> seen;
  void watch() {
    script().onMarker([this] {
      table::Table* t = areas().table(kArea);
      seen.push_back({std::this_thread::get_id(), openRegisterWindows(), t != nullptr ? code() : std::string(),
                      console::currentConsole()->screen().rowUtf8(kMenuRow)});
    });
  }
};

TEST_F(WindowedRegisterTest, BarLettersActWithoutAltInEitherCase) {
  const struct {
    int key;
    const char* prepared;
  } cases[] = {{'D', "US_XX D"}, {'d', "US_XX D"}, {'A', "US_XX A"}, {'a', "US_XX A"}};
  for (const auto& c : cases) {
    calls.clear();
    runWindowed({c.key, key::Esc, key::Esc});
    EXPECT_EQ(callsOf("US_XX"), (std::vector<std::string>{c.prepared})) << static_cast<char>(c.key);
  }
}

TEST_F(WindowedRegisterTest, WithoutTheRightToChangeDataTheBarHasNoDopiszAktualizujKasuj) {
  watch();
  for (const int level : {1, 5}) {
    accessLevel = level;
    seen.clear();
    calls.clear();
    runWindowed({kSnapshot, 'd', 'k', key::Esc});
    ASSERT_EQ(seen.size(), 1u);
    const std::string& bar = seen[0].menuRow;
    EXPECT_NE(bar.find("Szukaj"), std::string::npos) << bar;
    EXPECT_NE(bar.find("Wydrukuj"), std::string::npos) << bar;
    for (const char* item : {"Dopisz", "Aktualizuj", "Kasuj"})
      EXPECT_EQ(bar.find(item) != std::string::npos, level == 1) << bar;
    EXPECT_EQ(callsOf("US_XX").empty(), level == 5);
  }
}

TEST_F(WindowedRegisterTest, AWindowWorksOnItsOwnTablesAndIsBroughtToTheFrontInsteadOfStartedTwice) {
  watch();
  int starts = 0;
  std::string reopenedOn;
  addWindowRegister([&] {
    ++starts;
    reopenedOn = code();
    const xbase::Routine routine("WINDOW_REGISTER");
    runWindowedRegister(*console::currentConsole(), params);
  });
  runWindowed({key::Down, 'f', key::Enter,  // on the second record, F-Spec: the window's register
               kSnapshot, key::Down,        // in the window, on its own record
               kNextWindowKey, kSnapshot,   // back in the first register
               'f', key::Enter, kSnapshot,  // the window again, to the front
               key::Esc, kSnapshot,         // the window closed
               key::Esc});
  ASSERT_EQ(seen.size(), 4u);
  const std::thread::id session = std::this_thread::get_id();
  EXPECT_NE(seen[0].thread, session);
  EXPECT_EQ(reopenedOn, "A002");  // the starting thread's record
  EXPECT_EQ(seen[0].titles, (std::vector<std::string>{"Okno"}));
  EXPECT_EQ(seen[1].thread, session);
  EXPECT_EQ(seen[1].code, "A002");  // the window's move is its own
  EXPECT_EQ(seen[1].titles, (std::vector<std::string>{"Okno"}));
  EXPECT_EQ(seen[2].thread, seen[0].thread);
  EXPECT_NE(seen[2].code, seen[0].code);  // moved in the window
  EXPECT_EQ(seen[2].titles, (std::vector<std::string>{"Okno"}));
  EXPECT_EQ(seen[3].thread, session);
  EXPECT_TRUE(seen[3].titles.empty());
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(call("CHECKMTEWID").array().size(), 0u);
}

TEST_F(WindowedRegisterTest, DrawingPastTheEdgesInAWindowIsToldAsInTheSessionsScreen) {
  std::vector<std::string> lost;
  console().screen().setEdgeObserver([&](const console::Rect&, std::string_view text) { lost.emplace_back(text); });
  addWindowRegister([] { console::currentConsole()->screen().write(3, 75, "za daleko", console::Attr{}); });
  runWindowed({'f', key::Enter, key::Esc});
  EXPECT_EQ(lost, (std::vector<std::string>{"za daleko"}));
}

TEST_F(WindowedRegisterTest, ReopeningStopsAtTheFirstTableThatCannotBeOpened) {
  for (const bool lost : {false, true}) {
    // Another table in an area before the goods'.
    const std::string path = dir.file("INNE.DBF");
    table::WorkAreas::createTable(path, {{"X", 'C', 1, 0}});
    constexpr int kOtherArea = 60;
    areas().select(kOtherArea);
    areas().use({path, "IN", false, false});
    areas().select(kArea);
    if (lost) std::remove(path.c_str());
    std::vector<bool> open;
    addWindowRegister([&] { open = {areas().table(kOtherArea) != nullptr, areas().table(kArea) != nullptr}; });
    runWindowed({'f', key::Enter, key::Esc});
    EXPECT_EQ(open, (std::vector<bool>{!lost, !lost})) << lost;
    areas().close(kOtherArea);
    areas().select(kArea);
  }
}

}  // namespace
}  // namespace gm::screen::test
