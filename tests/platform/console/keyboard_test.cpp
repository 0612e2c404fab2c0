/*
 * Drives a console's Keyboard with events scripted on a HeadlessBackend. Keys given to the
 * keyboard itself are read before those pushed to the script, and an endless wait on a dry script
 * ends with Esc, so a test does not hang. The tests tell apart waits, polls and look-aheads, and
 * show when bound routines and script markers run. A pending program end is kept outside the
 * keyboard, so the test that raises one also clears it.
 */
#include "platform/console/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/console_functions.h"
#include "platform/console/headless_backend.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/program_end.h"

namespace gm::console {
namespace {

// googletest builds a new fixture for each test, so queue, script, bindings and last key start
// afresh.
class KeyboardTest : public testing::Test {
 protected:
  KeyboardTest() : console_(std::make_unique<HeadlessBackend>()) {}
  // The cast holds only because the constructor hands the console a HeadlessBackend.
  HeadlessBackend& script() { return static_cast<HeadlessBackend&>(console_.backend()); }
  Keyboard& keyboard() { return console_.keyboard(); }
  Console console_;
};

TEST_F(KeyboardTest, QueuedKeysComeBeforeTheBackendAndWaitsEndWhenTheScriptRunsDry) {
  script().push(key::Down);
  keyboard().putText("ab");
  keyboard().put(key::F1);
  // A look-ahead: 'a' stays queued and is still the first key the waits below return.
  EXPECT_EQ(keyboard().nextKey(), 'a');
  std::vector<int> codes;
  for (int i = 0; i < 4; ++i) codes.push_back(keyboard().wait(0));
  EXPECT_EQ(codes, (std::vector<int>{'a', 'b', key::F1, key::Down}));
  EXPECT_EQ(keyboard().lastKey(), key::Down);
  EXPECT_EQ(keyboard().poll(), 0);
  EXPECT_EQ(keyboard().wait(2.5), 0);       // a timed wait on a dry script times out
  EXPECT_EQ(keyboard().wait(0), key::Esc);  // an endless one gets Esc
  keyboard().put('x');
  keyboard().clear();
  EXPECT_EQ(keyboard().nextKey(), 0);
}

TEST_F(KeyboardTest, AScriptMarkerRunsAtTheNextWaitAndIsNeverReadAsAKey) {
  std::vector<int> seenAt;  // the last key read when each marker ran
  script().onMarker([&] { seenAt.push_back(keyboard().lastKey()); });
  // The markers split the script into 'a', then 'b' behind one marker, then two markers with
  // nothing after them.
  for (const int code : {int('a'), HeadlessBackend::kMarker, int('b'), HeadlessBackend::kMarker, HeadlessBackend::kMarker})
    script().push(code);
  EXPECT_EQ(keyboard().wait(0), 'a');
  EXPECT_EQ(keyboard().poll(), 0);       // a look-ahead stops at the marker
  EXPECT_EQ(keyboard().nextKey(), 0);
  EXPECT_TRUE(seenAt.empty());
  EXPECT_EQ(keyboard().waitKey(), 'b');  // a wait runs it and reads on
  EXPECT_EQ(keyboard().wait(1.5), 0);    // a timed wait runs both, then times out
  // The first marker ran after 'a' was read and before 'b'; the other two ran after 'b', inside
  // the timed wait.
  EXPECT_EQ(seenAt, (std::vector<int>{'a', 'b', 'b'}));
  EXPECT_TRUE(script().scriptEmpty());
}

TEST_F(KeyboardTest, APendingEndOfTheProgramIsThrownAgainByEveryRead) {
  keyboard().put('a');
  try {
    xbase::endProgram({1, xbase::ProgramEnd::Cause::Error});
  } catch (const xbase::ProgramEnd&) {
    // swallowed on the way, as a destructor closing a table would
  }
  // Both reads throw before taking a key, which is why 'a' is still there for the last wait.
  EXPECT_THROW(keyboard().wait(0), xbase::ProgramEnd);
  EXPECT_THROW(keyboard().nextKey(), xbase::ProgramEnd);
  // Left pending, the end would make the final wait throw as well.
  xbase::clearPendingProgramEnd();
  EXPECT_EQ(keyboard().wait(0), 'a');
}

TEST_F(KeyboardTest, EscapePendingTakesOnlyAnEscAndKeepsOtherKeysInOrder) {
  script().push('a');
  script().push(key::Esc);
  // 'a' is in front, so the Esc behind it is not reported, and asking twice does not use up 'a'.
  EXPECT_FALSE(keyboard().escapePending());
  EXPECT_FALSE(keyboard().escapePending());
  EXPECT_EQ(keyboard().wait(0), 'a');
  EXPECT_TRUE(keyboard().escapePending());
  EXPECT_EQ(keyboard().lastKey(), key::Esc);
  EXPECT_FALSE(keyboard().escapePending());
  EXPECT_TRUE(script().scriptEmpty());
}

TEST_F(KeyboardTest, BoundKeysRunTheirRoutineInsteadOfBeingReturned) {
  std::vector<int> called;
  keyboard().bind(key::F10, [&](int code) { called.push_back(code); });
  {
    // The factor of 100 shows in the recorded list which of the two routines ran.
    ScopedKeyBinding scoped(keyboard(), key::F1, [&](int code) { called.push_back(code * 100); });
    script().push(key::F1);
    script().push(key::F10);
    script().push('q');
    // One waitKey runs both routines and returns only at the first key without a binding.
    EXPECT_EQ(keyboard().waitKey(), 'q');
    EXPECT_EQ(called, (std::vector<int>{key::F1 * 100, key::F10}));
    EXPECT_EQ(keyboard().wait(0), key::Esc);
  }
  EXPECT_FALSE(keyboard().binding(key::F1));
  EXPECT_TRUE(keyboard().binding(key::F10));
  // With the scope closed, the same key is returned to the caller again.
  script().push(key::F1);
  EXPECT_EQ(keyboard().waitKey(), key::F1);
  // Binding an empty function removes the binding.
  keyboard().bind(key::F10, {});
  EXPECT_FALSE(keyboard().binding(key::F10));
}

TEST(ScopedKeyBindingTest, ABindingThatOutlivesItsConsoleLetsGoWithoutTouchingIt) {
  auto console = std::make_unique<Console>(std::make_unique<HeadlessBackend>());
  // Held by pointer so that it can be destroyed after the console, the reverse of the usual scope
  // order.
  auto kept = std::make_unique<ScopedKeyBinding>(console->keyboard(), key::f(7), [](int) {});
  EXPECT_TRUE(console->keyboard().binding(key::f(7)));
  console.reset();
  kept.reset();  // under the address checker, a write into the gone keyboard fails here
}

TEST_F(KeyboardTest, EscPrefixGivesFunctionKeysAndTabTheirModifier) {
  // Scripts the keys, then makes count reads; three keys with a count of 1 must therefore merge
  // into one code.
  const auto typed = [&](std::initializer_list<int> keys, std::size_t count) {
    for (int code : keys) script().push(code);
    std::vector<int> codes;
    for (std::size_t i = 0; i < count; ++i) codes.push_back(keyboard().waitKey(0.05));
    return codes;
  };
  EXPECT_EQ(typed({key::Esc, 's', key::f(3)}, 3), (std::vector<int>{key::Esc, 's', key::f(3)}));  // off
  // The 20 ms window is shorter than the 0.05 s each read allows, so a lone Esc can come back
  // within a single read.
  keyboard().setModifierPrefix(std::chrono::milliseconds(20));
  EXPECT_EQ(typed({key::Esc, 's', key::f(3)}, 1), (std::vector<int>{key::shiftF(3)}));
  EXPECT_EQ(typed({key::Esc, 'C', key::f(1)}, 1), (std::vector<int>{key::ctrlF(1)}));
  EXPECT_EQ(typed({key::Esc, 'a', key::f(12)}, 1), (std::vector<int>{key::altF(12)}));
  EXPECT_EQ(typed({key::Esc, 'c', key::Tab}, 1), (std::vector<int>{key::CtrlTab}));
  EXPECT_EQ(keyboard().lastKey(), key::CtrlTab);
  EXPECT_EQ(typed({key::Esc, 'x'}, 2), (std::vector<int>{key::Esc, 'x'}));
  // 'a' could mean Alt, but 'q' takes no modifier here, so all three keys must come back in their
  // order.
  EXPECT_EQ(typed({key::Esc, 'a', 'q'}, 3), (std::vector<int>{key::Esc, 'a', 'q'}));
  EXPECT_EQ(typed({key::Esc}, 1), (std::vector<int>{key::Esc}));  // alone, once the window passed
  keyboard().setModifierPrefix(std::nullopt);
  EXPECT_FALSE(keyboard().modifierPrefix());
}

TEST_F(KeyboardTest, GetKeyStateReadsTheLastKeyEvent) {
  xbase::FunctionTable table;
  registerConsoleFunctions(table);
  // 0x10, 0x11 and 0x12 are the Windows virtual keys for Shift, Ctrl and Alt; -128 means held
  // down.
  auto state = [&](int vk) { return table.call("GETKEYSTATE", {xbase::Value(vk)}).num(); };
  EXPECT_EQ(state(0x10), 0);  // no console current yet
  ConsoleScope scope(console_);
  script().push(InputEvent::key(key::Right, kShift | kCtrl));
  script().push(InputEvent::mouse(key::LeftDown, 4, 7, kAlt));
  // The state follows the event just read, not those waiting: Shift and Ctrl now, and Alt alone
  // after the mouse event.
  keyboard().wait(0);
  EXPECT_EQ(state(0x10), -128);
  EXPECT_EQ(state(0x11), -128);
  EXPECT_EQ(state(0x12), 0);
  keyboard().wait(0);
  EXPECT_EQ(state(0x10), 0);
  EXPECT_EQ(state(0x12), -128);
  EXPECT_EQ(keyboard().mouseRow(), 4);
  EXPECT_EQ(keyboard().mouseCol(), 7);
}

}  // namespace
}  // namespace gm::console
