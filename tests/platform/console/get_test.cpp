/*
 * Checks field editing at two levels: EditBuffer alone, fed with keys one by one, and whole forms
 * run by readGets on a headless console. In the form tests the keys are queued before readGets
 * starts, so the script itself has to end the form, by a last field typed out, PgDn or Esc.
 * Results are read from the bound values, the returned ReadResult, whose activeIndex counts from
 * 1, and the text on the screen.
 */
#include "platform/console/get.h"

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "platform/console/edit_buffer.h"
#include "platform/console/keys.h"
#include "platform/console/read_loop.h"
#include "platform/xbase/date.h"

namespace gm::console {
namespace {

using xbase::Value;

TEST(EditBuffer, EditsWithinTheTemplatePlaces) {
  struct Case {
    const char* mask;
    const char* text;
    std::vector<int> keys;  // characters, or key codes below 32
    bool insert;
    const char* expected;
    int pos;
  };
  // The dash in 99-999 stays put and the cursor steps over it: two Rights from place 0 reach place
  // 3, where 7 replaces the 3. Deleting pulls up text just as far as the dash, so Del on 12-345
  // gives "2 -345". End stands on the last character and not behind it, so Backspace there takes
  // the 4 and keeps the 5. A character the place can't hold is dropped without moving the cursor:
  // in AAA, 1 and 2 vanish and b stays at the front.
  const Case cases[] = {
      {"", "abcd", {'x', 'y'}, false, "xycd", 2},
      {"", "abcd", {'x'}, true, "xabc", 1},
      {"99-999", "12-345", {key::Right, key::Right, '7'}, false, "12-745", 4},
      {"99-999", "12-345", {key::End, key::Backspace}, false, "12-35 ", 4},
      {"99-999", "12-345", {key::Del}, false, "2 -345", 0},
      {"99-999", "12-345", {key::Right, key::Right, key::CtrlY}, false, "12-   ", 3},
      {"", "ala ma kota", {key::CtrlRight, key::CtrlRight, key::CtrlLeft}, false, "ala ma kota", 4},
      {"", "ala ma kota", {key::CtrlRight, key::CtrlDel}, false, "ala kota   ", 4},
      {"", "ala ma kota", {key::End, key::CtrlBackspace}, false, "ala ma a   ", 7},
      {"AAA", "   ", {'1', 'b', '2'}, false, "b  ", 1},
      {"!!!", "   ", {'a', 0xA5}, false, "A\xA4 ", 2},  // ą upper-cased to Ą
      {"NN", "  ", {'-', '9'}, false, "9 ", 1},
  };
  for (const auto& c : cases) {
    EditBuffer b('C', c.mask, false, c.text);
    for (int k : c.keys) {
      switch (k) {
        case key::Right: b.right(); break;
        case key::End: b.end(); break;
        case key::Backspace: b.backspace(); break;
        case key::Del: b.deleteAtCursor(); break;
        case key::CtrlY: b.clearToEnd(); break;
        case key::CtrlRight: b.wordRight(); break;
        case key::CtrlLeft: b.wordLeft(); break;
        case key::CtrlDel: b.deleteWordRight(); break;
        case key::CtrlBackspace: b.deleteWordLeft(); break;
        default: b.type(static_cast<unsigned char>(k), c.insert); break;
      }
    }
    EXPECT_EQ(b.text(), c.expected) << c.mask << " / " << c.text;
    EXPECT_EQ(b.pos(), c.pos) << c.mask << " / " << c.text;
  }
}

// The flag rises with the character that fills the last place, here the second of two. The forms
// below rely on a full field ending by itself.
TEST(EditBuffer, ReportsTypingPastTheEnd) {
  EditBuffer b('C', "XX", false, "  ");
  b.type('a', false);
  EXPECT_FALSE(b.typedOut());
  b.type('b', false);
  EXPECT_TRUE(b.typedOut());
  EXPECT_EQ(b.text(), "ab");
}

class FormTest : public testing::Test {
 protected:
  test::HeadlessConsole hc;
  Value name = Value("          ");
  Value amount = Value::number(0, 9, 2);
  Value date = Value(xbase::Date{});
  Value postal = Value("     ");
  Value active = Value(false);

  // The fields are bound to the fixture's members, so returning the vector moves no value and a
  // test reads its results from name, amount and the others.
  std::vector<Get> form() {
    std::vector<Get> gets;
    gets.emplace_back(2, 10, bindTo(name), "name", "@!");
    gets.emplace_back(3, 10, bindTo(amount), "amount", "999,999.99");
    gets.emplace_back(4, 10, bindTo(date), "date");
    gets.emplace_back(5, 10, bindTo(postal), "postal", "@R 99-999");
    gets.emplace_back(6, 10, bindTo(active), "active", "Y");
    return gets;
  }
};

TEST_F(FormTest, FillsAFormWithPicturesAndShowsTheValues) {
  // Eight letters leave two of the ten places open, so the name needs an Enter; the date, postal
  // code and logical field fill up and need none.
  hc.text("kowalski");
  hc.keys({key::Enter});
  hc.text("1234.5");
  hc.keys({key::Enter});
  hc.text("240315");  // the date is typed out: the field ends by itself
  hc.text("00950");
  hc.text("y");
  auto gets = form();
  const ReadResult result = readGets(hc.console(), gets);
  EXPECT_TRUE(result.updated);
  EXPECT_EQ(result.activeIndex, 5);
  EXPECT_EQ(result.exit, GetExit::Enter);
  EXPECT_EQ(name.str(), "KOWALSKI  ");
  EXPECT_DOUBLE_EQ(amount.num(), 1234.5);
  EXPECT_EQ(amount.number().decimals, 2);
  EXPECT_EQ(date.date(), xbase::Date::fromYmd(2024, 3, 15));
  // With @R the dash belongs to the display: the screen shows 00-950 and the value holds five
  // digits.
  EXPECT_EQ(postal.str(), "00950");
  EXPECT_TRUE(active.logical());
  EXPECT_EQ(hc.row(2, 10, 10), "KOWALSKI  ");
  EXPECT_EQ(hc.row(3, 10, 10), "  1,234.50");
  EXPECT_EQ(hc.row(4, 10, 8), "24.03.15");
  EXPECT_EQ(hc.row(5, 10, 6), "00-950");
  EXPECT_EQ(hc.row(6, 10, 1), "Y");
  EXPECT_EQ(hc.console().screen().at(2, 10).attr, hc.console().colors().unselected);
}

TEST_F(FormTest, ValidKeepsTheCursorAndWhenSkipsFields) {
  std::vector<std::string> validated;
  auto gets = form();
  gets[1].setValid([&](Get& g) {
    validated.push_back(g.name());
    return g.value().num() > 0;
  });
  gets[2].setWhen([](Get&) { return false; });
  hc.keys({key::Enter});           // name unchanged
  hc.keys({key::Enter});           // amount 0: refused
  hc.text("7");                    // clears the number, then 7
  hc.keys({key::Enter});           // accepted; date is skipped
  hc.keys({key::Up});              // back over the date to the amount
  hc.keys({key::PgDn});            // ends the form
  const ReadResult result = readGets(hc.console(), gets);
  // Enter on 0 is refused, Enter on 7 passes, and PgDn validates the amount again on the way out.
  // Names come back in upper case.
  EXPECT_EQ(validated, (std::vector<std::string>{"AMOUNT", "AMOUNT", "AMOUNT"}));
  EXPECT_DOUBLE_EQ(amount.num(), 7);
  EXPECT_EQ(result.activeIndex, 2);
  EXPECT_EQ(result.exit, GetExit::Write);
  EXPECT_EQ(result.lastKey, key::PgDn);
}

TEST_F(FormTest, EdgesEscapeAndBadDates) {
  auto gets = form();
  hc.keys({key::Up});  // on the first field: stays
  hc.text("ab");
  hc.keys({key::Down, key::Down});
  hc.text("99");  // a date "99.  .  " that is no date
  hc.keys({key::Enter, key::Esc});  // refused with a beep; Esc leaves undoing it
  const ReadResult result = readGets(hc.console(), gets);
  EXPECT_EQ(result.exit, GetExit::Escape);
  EXPECT_EQ(result.activeIndex, 3);
  EXPECT_EQ(result.lastKey, key::Esc);
  // Esc undoes the field it is pressed in; the name was finished with Down and keeps its text.
  EXPECT_EQ(name.str(), "AB        ");
  EXPECT_TRUE(date.date().empty());
  EXPECT_EQ(hc.script().beeps(), 1);
}

TEST_F(FormTest, TheCallersHookTakesKeysAndJumps) {
  auto gets = form();
  std::vector<std::string> seen;
  // A hook that returns true has dealt with the key; false hands it on to the form. Like
  // activeIndex, jumpTo counts from 1, so 4 is the postal code.
  ReadKeyHook hook = [&](ReadState& state, Get& get, int code) {
    if (code != key::f(2)) return false;
    seen.push_back(get.name());
    state.jumpTo(4);
    return true;
  };
  hc.keys({key::f(2)});
  hc.text("12");
  hc.keys({key::Esc});
  const ReadResult result = readGets(hc.console(), gets, hook);
  EXPECT_EQ(seen, (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(result.activeIndex, 4);
  EXPECT_EQ(postal.str(), "     ");  // Esc undid the field
}

TEST_F(FormTest, ScrollsWideTextAndTogglesInsert) {
  Value longText = Value("abcdefghijklmnop");
  std::vector<Get> gets;
  gets.emplace_back(1, 0, bindTo(longText), "txt", "@S5");
  // End puts the cursor on p, the sixteenth and last character; in insert mode Z takes its place
  // and p is pushed out.
  hc.keys({key::End, key::Ins});
  hc.text("Z");  // typed into the last place: the field ends
  readGets(hc.console(), gets);
  EXPECT_EQ(longText.str(), "abcdefghijklmnoZ");
  EXPECT_TRUE(hc.console().editSettings().insert);
  EXPECT_EQ(hc.row(1, 0, 6), "abcde ");
}

// A concealed field ("@H", a price the user may not see) shows blanks for
// the value it holds; what the user types shows while he types it; a
// deleting key clears the whole value, so no part of it ever shows.
TEST_F(FormTest, AConcealedFieldShowsOnlyWhatTheUserTypesWhileTyping) {
  struct Case {
    std::vector<int> keys;
    std::string typed;
    double value;
  };
  const Case cases[] = {{{}, "", 12.5},
                        {{}, "7", 7},
                        {{key::Right, key::Right, key::Right, key::Del}, "", 0},
                        {{key::End, key::Backspace}, "4", 4}};
  for (const Case& c : cases) {
    // A fresh console per case, so that no keys, screen text or settings carry over from the one
    // before.
    test::HeadlessConsole console;
    amount = Value::number(12.5, 9, 2);
    auto gets = form();
    gets[1].setPicture("@H 999,999.99");
    std::string whileTyping;
    // F2 comes while the amount is still being edited, and the hook copies the row at that moment;
    // after PgDn it would be blank already.
    const ReadKeyHook snapshot = [&](ReadState&, Get&, int code) {
      if (code != key::f(2)) return false;
      whileTyping = console.row(3, 10, 10);
      return true;
    };
    console.keys({key::Enter});
    for (const int k : c.keys) console.script().push(k);
    console.text(c.typed);
    console.keys({key::f(2), key::PgDn});
    readGets(console.console(), gets, snapshot);
    EXPECT_DOUBLE_EQ(amount.num(), c.value) << c.typed;
    // The typed digits 7 and 4 do not occur in 12.50, so a 1, 2 or 5 here could come from the held
    // value alone.
    EXPECT_EQ(whileTyping.find_first_of("125"), std::string::npos) << whileTyping;  // nothing of 12.50
    EXPECT_NE(whileTyping.find(c.typed), std::string::npos) << whileTyping;
    EXPECT_EQ(console.row(3, 10, 10), "          ") << c.typed;
  }
}

}  // namespace
}  // namespace gm::console
