// The desk of register windows: focus as a baton between threads - only the
// window in front runs - handed to a new window, to the window behind, to a
// window brought to the front, and back when a window closes; the windows
// left open when the desk ends unwind one by one. The events are noted in a
// plain vector: the baton is what keeps the threads apart, so a broken
// hand-over shows up under ThreadSanitizer as well as in the order.
//
// The last test runs each window on a context of its own and a console on
// the session's back end, as register windows do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/shared_backend.h"
#include "platform/console/window_desk.h"
#include "platform/xbase/context.h"

namespace gm::console {
namespace {

using Id = WindowDesk::Id;

TEST(WindowDesk, FocusPassesBetweenWindowsAndComesBackWhenEachCloses) {
  WindowDesk desk;
  std::vector<std::string> events;
  desk.open(WindowDesk::kSession, "A", [&](Id a) {
    events.push_back("A starts");
    desk.open(a, "B", [&](Id b) {
      events.push_back("B starts");
      desk.passFocus(b);  // to A, the window behind
      events.push_back("B again");
    });
    events.push_back("A after B gave way");
    EXPECT_EQ(desk.titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(desk.bringToFront(a, "B"));  // B runs to its end
    events.push_back("A after B closed");
    EXPECT_EQ(desk.titles(), (std::vector<std::string>{"A"}));
  });
  events.push_back("session");
  EXPECT_EQ(events, (std::vector<std::string>{"A starts", "B starts", "A after B gave way", "B again",
                                              "A after B closed", "session"}));
  EXPECT_TRUE(desk.titles().empty());
}

TEST(WindowDesk, BringingAnUnknownTitleToTheFrontDoesNothing) {
  WindowDesk desk;
  EXPECT_FALSE(desk.bringToFront(WindowDesk::kSession, "X"));
  // The session alone: passing focus keeps it.
  desk.passFocus(WindowDesk::kSession);
  EXPECT_TRUE(desk.titles().empty());
}

// Notes its end, however its scope is left.
struct Unwound {
  std::vector<std::string>& events;
  std::string name;
  ~Unwound() { events.push_back(name + " unwound"); }
};

TEST(WindowDesk, WindowsStillOpenWhenTheDeskEndsUnwindInTurn) {
  std::vector<std::string> events;
  {
    WindowDesk desk;
    for (const char* title : {"A", "B"})
      desk.open(WindowDesk::kSession, title, [&, title](Id self) {
        const Unwound guard{events, title};
        for (;;) desk.passFocus(self);  // until the desk ends
      });
    EXPECT_EQ(desk.titles(), (std::vector<std::string>{"A", "B"}));
    events.push_back("session ends");
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "session ends");
}

// What a context counts of the keys its thread read.
struct Counted {
  explicit Counted(xbase::Context&) {}
  int keys = 0;
};

TEST(WindowDesk, WindowsOnContextsOfTheirOwnReadTheSessionsKeysInTurn) {
  xbase::Context session;
  const xbase::ContextScope sessionScope(session);
  auto backend = std::make_unique<HeadlessBackend>();
  HeadlessBackend& script = *backend;
  Console sessionConsole(std::move(backend));
  WindowDesk desk;
  for (int key : {'a', 'b', 'c', 'd'}) script.push(key);
  std::vector<int> read;  // by every thread, in turn
  const auto readKey = [&](Console& console) {
    read.push_back(console.keyboard().wait(0));
    ++xbase::context().extension<Counted>().keys;
  };
  int windowKeys = 0;
  desk.open(WindowDesk::kSession, "W", [&](Id self) {
    xbase::Context own;
    const xbase::ContextScope scope(own);
    Console console(std::make_unique<SharedBackend>(sessionConsole.backend(), desk));
    readKey(console);
    desk.passFocus(self);
    readKey(console);
    windowKeys = own.extension<Counted>().keys;
  });
  readKey(sessionConsole);
  EXPECT_TRUE(desk.bringToFront(WindowDesk::kSession, "W"));
  readKey(sessionConsole);
  EXPECT_EQ(read, (std::vector<int>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(session.extension<Counted>().keys, 2);
  EXPECT_EQ(windowKeys, 2);
}

}  // namespace
}  // namespace gm::console
