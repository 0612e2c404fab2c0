// The vertical and horizontal light-bar menus.
#include "library/screen/light_bar_menu.h"
#include "platform/console/keys.h"
#include "platform/xbase/expression.h"
#include "screen_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::ScreenTest;
using xbase::Value;

Value items(xbase::ValueList list) { return Value::makeArray(std::move(list)); }

TEST_F(ScreenTest, VerticalMenuMovesByKeysAndLettersAndPassesDisabledEntries) {
  // Results are positions in this array counted from 1, with the disabled and the empty entry
  // included. Raporty is therefore 4 although it is only the second entry that can be chosen.
  const Value menu = items({"Dokumenty", items({"Kartoteki", false}), "", "Raporty", "Koniec"});
  struct Case {
    std::vector<int> keys;
    int result;
  };
  // The row with r traces the wrap: the letter goes to 4, the first Down to 5 and the second round
  // the end to 1.
  const Case cases[] = {
      {{key::Enter}, 1},
      {{key::Down, key::Enter}, 4},             // Kartoteki is disabled, "" is no entry
      {{key::Up, key::Enter}, 5},               // wraps to the last
      {{'k', key::Enter}, 5},                   // the first enabled entry with K
      {{'r', key::Down, key::Down, key::Enter}, 1},
      {{key::End, key::Home, key::Enter}, 1},
      {{key::Esc}, 0},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) script().push(k);
    EXPECT_EQ(verticalMenu(console(), 5, 10, menu, 1, "Menu"), c.result);
  }
  // Enter alone returns the fourth argument, the entry the highlight starts on.
  keys({key::Enter});
  EXPECT_EQ(call("VACHOICE", {5, 10, menu, 4, "Menu"}).num(), 4);
}

TEST_F(ScreenTest, VerticalMenuStaysDrawnInItsInactiveLook) {
  keys({key::Down, key::Enter});
  verticalMenu(console(), 5, 10, items({"Pierwszy", "Dwa"}), 1, " Wybierz ");
  // The longest entry has 8 characters and a blank on either side, so the frame is 10 wide inside.
  // The title takes 9 of these and one line character fills the rest.
  EXPECT_EQ(row(5), std::string(10, ' ') + "┌ Wybierz ─┐");
  EXPECT_EQ(row(6), std::string(10, ' ') + "│ Pierwszy │");
  EXPECT_EQ(row(7), std::string(10, ' ') + "│ Dwa      │");
  EXPECT_EQ(row(8), std::string(10, ' ') + "└──────────┘");
  const console::ColorSpec inactive = roleColours(role::MenuInactive);
  EXPECT_EQ(console().screen().at(6, 12).attr, inactive.standard);
  // The chosen entry keeps the input colour, so the user still sees what was picked after the menu
  // has returned.
  EXPECT_EQ(console().screen().at(7, 12).attr, roleAttr(role::Input));
}

TEST_F(ScreenTest, ClicksOnTheRegisterPageMoveItsRecordHighlight) {
  // The bound handlers count the Down and Up keys a click is turned into; no register runs here.
  int moved = 0;  // records down (+) and up (-)
  console().keyboard().bind(key::Down, [&](int) { ++moved; });
  console().keyboard().bind(key::Up, [&](int) { --moved; });
  xbase::context().memvars.declarePublic("PR", 1);
  xbase::context().memvars.declarePublic("X_LIN", 1);
  struct Case {
    int row;
    int col;
    int moved;
  };
  // Rows count from the rectangle's top at 5 and PR from 0. A click on row 9 is 4 below the top
  // with the highlight at 1, so it takes 4 - 1 = 3 Downs. Column 41 lies just outside the
  // rectangle, where the marks stand.
  const Case cases[] = {
      {10, 41, 1},   // the more-below mark
      {5, 41, -1},   // the more-above mark
      {9, 10, 3},    // line 5, the highlight on line 2
      {5, 10, -1},   // the first line
      {6, 10, 0},    // the highlighted line
  };
  for (const Case& c : cases) {
    moved = 0;
    script().push(console::InputEvent::mouse(key::LeftDown, c.row, c.col));
    keys({key::Enter});
    // The menu starts on entry 2 and still returns 2, so the click moves the records and not the
    // menu's own highlight.
    EXPECT_EQ(call("HACHOICE", {2, 1, 2, items({"Dopisz", "Popraw"}), Value(), 2, Value(),
                                items({5, 0, 10, 40})}).num(), 2);
    EXPECT_EQ(moved, c.moved) << c.row << "," << c.col;
  }
}

TEST_F(ScreenTest, HorizontalMenuSkipsHiddenEntriesAndWraps) {
  // A 0 hides an entry but keeps its number. Left from 1 passes the hidden 5 and stops at 4; three
  // Rights go 1, 3, 4 and back to 1. The row shows that hidden entries take no columns.
  const Value menu = items({"Dopisz", 0, "Popraw", "Usun", 0});
  keys({key::Left, key::Enter});
  EXPECT_EQ(horizontalMenu(console(), 2, 1, 2, menu, 1), 4);
  EXPECT_EQ(row(2), " Dopisz  Popraw  Usun");
  keys({key::Right, key::Right, key::Right, key::Enter});
  EXPECT_EQ(call("HACHOICE", {2, 1, 2, menu, Value(), 1}).num(), 1);
}

TEST_F(ScreenTest, ReplayBufferFeedsOneKeyPerVerticalMenu) {
  // The first menu takes r and goes to Raporty, the second takes k and goes to Koniec. Each still
  // needs its own Enter from the script.
  call("SETKBUFFER", {"rk"});
  keys({key::Enter, key::Enter});
  const Value menu = items({"Dokumenty", "Raporty", "Koniec"});
  EXPECT_EQ(verticalMenu(console(), 5, 10, menu, 1, ""), 2);
  EXPECT_EQ(verticalMenu(console(), 5, 10, menu, 1, ""), 3);
}

TEST_F(ScreenTest, ContextMenuOfTheClickedRectangleRunsTheChosenBlock) {
  xbase::context().memvars.declarePublic("WYBOR", 0);
  const auto block = [](const char* text) { return Value(xbase::compileBlock(text)); };
  call("ADDCONTEXTMENU", {items({5, 5, 10, 40}), items({items({"Kopiuj"}), items({block("{|| WYBOR := 1}")})})});
  // A second call with the same rectangle adds to its menu instead of replacing it, so Down and
  // Enter reach Wklej as entry 2.
  call("ADDCONTEXTMENU", {items({5, 5, 10, 40}), items({items({"Wklej"}), items({block("{|| WYBOR := 2}")})})});
  keys({key::Down, key::Enter});
  EXPECT_EQ(call("SCANCONTEXT", {7, 10}).num(), 2);
  EXPECT_EQ(xbase::context().memvars.find("WYBOR")->num(), 2);
  EXPECT_EQ(call("SCANCONTEXT", {12, 10}).num(), 0);  // outside every rectangle

  // The Enter is queued first because the message about the two-number rectangle waits for a key
  // inside the call.
  keys({key::Enter});  // "Błędny pierwszy parametr."
  call("ADDCONTEXTMENU", {items({1, 2}), items({items({"X"}), items({block("{|| WYBOR := 3}")})})});
  call("CLEARCONTEXT");
  EXPECT_EQ(call("SCANCONTEXT", {7, 10}).num(), 0);
  // An empty script shows that the message did take its Enter.
  EXPECT_TRUE(script().scriptEmpty());
}

}  // namespace
}  // namespace gm::screen
