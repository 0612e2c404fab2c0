// Register groups on the goods register: key names, labels, the return
// stack of eight with Esc, a register restarted on top, "Zakończ" ending
// the group (the session settings made again first), the rights of register keys, the special-functions menu with
// hot keys and registers, and the page of a register opened in a group.
#include "library/screen/register_group.h"

#include "library/screen/help_texts.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "register_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::RegisterTest;
using xbase::Value;

// Drives the register group through its registered functions with scripted keys and checks which
// registers start, and in what order. Each group entry gets a start block that notes its key in
// `started` and then runs the goods register, which reads on in the same key script. A test
// therefore queues its whole path of keys before EWGRDO, and the keys pass from one register to
// the next as the group changes them. Snapshot marks in the script copy the screen into `seen` for
// the checks on messages and menus.
class RegisterGroupTest : public RegisterTest {
 protected:
  RegisterGroupTest() {
    call("EWGRCLEAR");
    // One mark adds one string of all 25 rows. The newline after each row keeps a searched text
    // from matching across two rows.
    script().onMarker([this] {
      std::string screen;
      for (int r = 0; r < 25; ++r) screen += row(r) + "\n";
      seen.push_back(screen);
    });
  }

  // A register of the group: its start block notes the key and runs the
  // goods register, with the hot keys given.
  void addRegister(int code, Value label, Value right = Value(), Value condition = Value()) {
    const Value start(xbase::nativeBlock([this, code](std::span<Value>) {
      // Noted before the run, so `started` lists the registers in the order they open, with a
      // register that is started again listed again.
      started.push_back(code);
      if (beforeRegister) beforeRegister(code);
      // Called without keys, so it queues nothing and uses up what the test has queued. Once that
      // is gone, the script gives Esc.
      run();
      return Value();
    }));
    call("EWGRADD", {Value(code), start, label, right, condition, Value()});
  }
  // Register n sits one function key higher: register 1 is F2 (code -1) and register 9 is F10
  // (code -9).
  static int registerKey(int n) { return key::f(n + 1); }  // F2, F3 ...

  std::vector<int> started;
  std::vector<std::string> seen;
  // Runs at each start, restarts included, before that register reads a key.
  std::function<void(int)> beforeRegister;
};

TEST_F(RegisterGroupTest, KeyNames) {
  struct Case {
    Value code;
    const char* name;
  };
  // The codes do not run evenly: F10 is -9 but F11 is -40, and 23 gives "Ctrl+End" although it
  // lies between CTRL+A (1) and CTRL+Z (26). Zero, a text and an unknown number give an empty name
  // instead of an error.
  const std::vector<Case> cases = {
      {Value(28), "F1"},          {Value(-1), "F2"},        {Value(-9), "F10"},     {Value(-40), "F11"},
      {Value(-41), "F12"},        {Value(-10), "Shift+F1"}, {Value(-42), "Shift+F11"}, {Value(-20), "Ctrl+F1"},
      {Value(-30), "Alt+F1"},     {Value(1), "CTRL+A"},     {Value(26), "CTRL+Z"},  {Value(23), "Ctrl+End"},
      {Value(286), "ALT+A"},      {Value(300), "ALT+Z"},    {Value(274), "ALT+E"},  {Value(30), "Ctrl+PgDn"},
      {Value(32), "[Spacja]"},    {Value(0), ""},           {Value("x"), ""},       {Value(999), ""}};
  for (const Case& c : cases) EXPECT_EQ(call("FKEYDESC", {c.code}).str(), c.name) << c.name;
}

TEST_F(RegisterGroupTest, LabelsArePaddedToTheLongestAndUnlabelledHotKeysAreNotListed) {
  addRegister(registerKey(1), Value("Kontrahenci"));
  addRegister(registerKey(2), Value("Osoby kontaktowe"));
  call("HKEYADD", {Value(key::f(11)), Value(xbase::nativeBlock([](std::span<Value>) { return Value(); })), Value()});
  const Value registers = call("GETACTIONS");
  ASSERT_EQ(registers.array().size(), 2u);
  // "Kontrahenci" has 11 letters and the longest label 16, so five dots are added.
  EXPECT_EQ(registers.array()[0].array()[1].array()[1].str(), "Kontrahenci.....");
  EXPECT_EQ(registers.array()[1].array()[1].array()[1].str(), "Osoby kontaktowe");
  call("EWGRDESCRIPT", {Value("KLAWISZE")});
  const std::string page = helpState().named["KLAWISZE"];
  EXPECT_NE(page.find("F2        Kontrahenci....."), std::string::npos);
  EXPECT_EQ(page.find("F11"), std::string::npos);
}

TEST_F(RegisterGroupTest, NineRegistersDropTheFirstAndEscWalksBackToTheSecond) {
  for (int n = 1; n <= 9; ++n) addRegister(registerKey(n), Value("R" + std::to_string(n)));
  for (int n = 2; n <= 9; ++n) keys({registerKey(n)});
  // Eight Esc keys: the first seven close registers 9 to 3 and each starts the one below it again,
  // and the eighth closes register 2. Were register 1 still on the stack, it would start once more
  // and lengthen `started`.
  keys({key::Esc, key::Esc, key::Esc, key::Esc, key::Esc, key::Esc, key::Esc, key::Esc});
  call("EWGRDO", {Value(registerKey(1)), Value(false)});
  std::vector<int> expected;
  for (int n = 1; n <= 9; ++n) expected.push_back(registerKey(n));
  for (int n = 8; n >= 2; --n) expected.push_back(registerKey(n));
  EXPECT_EQ(started, expected);
  EXPECT_TRUE(registerGroup().stack.empty());
}

TEST_F(RegisterGroupTest, AKeyOfARegisterOnTheStackRestartsItOnTop) {
  for (int n = 1; n <= 3; ++n) addRegister(registerKey(n), Value("R" + std::to_string(n)));
  // The third key moves register 1 from the bottom to the top, turning the stack 1, 2, 3 into 2,
  // 3, 1. The Esc keys then go back through 3 and 2, and register 1 does not come up a second
  // time.
  keys({registerKey(2), registerKey(3), registerKey(1), key::Esc, key::Esc, key::Esc});
  call("EWGRDO", {Value(registerKey(1)), Value(false)});
  EXPECT_EQ(started, (std::vector<int>{registerKey(1), registerKey(2), registerKey(3), registerKey(1), registerKey(3),
                                       registerKey(2)}));
}

TEST_F(RegisterGroupTest, ZakonczEndsTheWholeGroup) {
  for (int n = 1; n <= 2; ++n) addRegister(registerKey(n), Value("R" + std::to_string(n)));
  keys({registerKey(2), 'z', key::Enter});
  call("EWGRDO", {Value(registerKey(1)), Value(false)});
  EXPECT_EQ(started, (std::vector<int>{registerKey(1), registerKey(2)}));
  // The session's settings were made again once, before the first register.
  EXPECT_EQ(callsOf("SAMBA").size(), 1u);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "SAMBA");
}

TEST_F(RegisterGroupTest, ARegisterKeyNeedsItsRightAndItsCondition) {
  accessLevel = 4;
  addRegister(registerKey(1), Value("R1"));
  addRegister(registerKey(2), Value("R2"), Value(2));
  addRegister(registerKey(3), Value("R3"), Value(6), Value(xbase::nativeBlock([](std::span<Value>) { return Value(false); })));
  // The Enter after the snapshot closes the refusal message, so that the next register key reaches
  // the register again.
  keys({registerKey(2), kSnapshot, key::Enter, registerKey(3), key::Esc});
  call("EWGRDO", {Value(registerKey(1)), Value(false)});
  EXPECT_EQ(started, std::vector<int>{registerKey(1)});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("Brak uprawnień do wykonania funkcji"), std::string::npos);
  EXPECT_FALSE(entryAllowed(nullptr));
}

TEST_F(RegisterGroupTest, TheSpecialFunctionsMenuOffersHotKeysRegistersAndTheActiveOnes) {
  addRegister(registerKey(1), Value("Kontrahenci"));
  addRegister(registerKey(2), Value("Osoby kontaktowe"));
  int hotKeyRuns = 0;
  const Value hotKey(xbase::nativeBlock([&](std::span<Value>) {
    ++hotKeyRuns;
    return Value();
  }));
  std::vector<double> results;
  beforeRegister = [&](int) {
    // Added at every start, so the hot key and FUNSPECX are there in each register the group
    // opens, also when the first one is started again.
    call("HKEYADD", {Value(key::f(11)), hotKey, Value("Etykiety")});
    xbase::context().memvars.declarePrivate(
        "FUNSPECX", Value(xbase::nativeBlock([&](std::span<Value>) {
          const Value chosen = call("EWGRMACTIONS");
          results.push_back(chosen.num());
          return chosen;
        })));
  };
  // F-spec: the hot key (9); F-spec: the other register (0); then Esc twice.
  keys({'f', key::Enter, kSnapshot, key::Enter, 'f', key::Enter, key::Down, key::Enter, key::Esc, key::Esc});
  call("EWGRDO", {Value(registerKey(1)), Value(false)});
  EXPECT_EQ(hotKeyRuns, 1);
  // The menu returns the key for the register to act on: 9 after the hot key has run, 0 after
  // another register was chosen.
  EXPECT_EQ(results, (std::vector<double>{9, 0}));
  EXPECT_EQ(started, (std::vector<int>{registerKey(1), registerKey(2), registerKey(1)}));
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen[0].find("Etykiety........ (F11)"), std::string::npos);
  EXPECT_NE(seen[0].find("Osoby kontaktowe (F3)"), std::string::npos);
  // The snapshot is taken while Kontrahenci itself is running, so its own label must not be
  // offered.
  EXPECT_EQ(seen[0].find("Kontrahenci"), std::string::npos);
  EXPECT_NE(seen[0].find("Aktywne ewidencje"), std::string::npos);
}

TEST_F(RegisterGroupTest, InAGroupTheCurrentRecordOpensOnAsFullAPageAsPossible) {
  addRegister(registerKey(1), Value("R1"));
  xbase::context().memvars.declarePrivate("GO_TOP", false);
  goods().goTo(28);  // C008: two records after it
  call("EWGRDO", {Value(registerKey(1)), Value(false)});
  // Records 21 to 30 fill the ten rows exactly, with C008 on the eighth. Offset 2 skips the
  // screen's column 0 and the pointer column.
  EXPECT_EQ(pageRow(0).substr(2, 4), "C001");
  EXPECT_EQ(pageRow(9).substr(2, 4), "C010");
}

}  // namespace
}  // namespace gm::screen
