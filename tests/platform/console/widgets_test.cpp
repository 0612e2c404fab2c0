// The browse grid, the choice list and the memo editor driven by scripted
// keys on the headless console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/console/browse.h"
#include "platform/console/choice_list.h"
#include "platform/console/keys.h"
#include "platform/console/memo_editor.h"

namespace gm::console {
namespace {

// For an all-blank string npos + 1 wraps to 0, which gives an empty string.
std::string trimRight(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

// The source knows only a row number, counted from 1; the columns look up their text in rows with
// current() - 1. A column callback is thus right only while the source stands on the row being
// painted.
class GridTest : public testing::Test {
 protected:
  GridTest() : source(20) {
    for (int i = 1; i <= 20; ++i) rows.push_back({"K" + std::to_string(i), "Item " + std::to_string(i * 11)});
  }
  // The callbacks capture the fixture and not the grid, so returning the grid by value leaves them
  // valid.
  Browse makeGrid(const Rect& area) {
    Browse grid(area, source);
    grid.addColumn({"Code", [this] { return rows[source.current() - 1][0]; }, 4, ""});
    grid.addColumn({"Name", [this] { return rows[source.current() - 1][1]; }, 9, "Total"});
    return grid;
  }
  // applyKey changes the position; the tests repaint through here before they compare screen rows.
  void draw(Browse& grid) { grid.stabilize(hc.console().window(), hc.console().colors()); }
  std::string line(int r) { return trimRight(hc.console().screen().rowUtf8(r)); }

  test::HeadlessConsole hc;
  ArraySource source;
  std::vector<std::vector<std::string>> rows;
};

TEST_F(GridTest, PaintsHeadingsRowsAndFootingsAndScrolls) {
  Browse grid = makeGrid(Rect{0, 0, 7, 30});  // heading + line, 4 rows, line + footing
  draw(grid);
  EXPECT_EQ(line(0), "Code│Name");
  std::string rule;  // the line runs across the whole grid
  // The grid is 31 columns wide; 4 for Code and 1 for the separator leave 26.
  for (int i = 0; i < 26; ++i) rule += "─";
  EXPECT_EQ(line(1), "────┼" + rule);
  EXPECT_EQ(line(2), "K1  │Item 11");
  EXPECT_EQ(line(5), "K4  │Item 44");
  EXPECT_EQ(line(6), "────┴" + rule);
  EXPECT_EQ(line(7), "    │Total");
  EXPECT_EQ(hc.console().screen().at(2, 0).attr, hc.console().colors().enhanced);
  // Five steps from row 1 reach row 6. Four rows fit, so the grid shows 3 to 6 with the cursor on
  // its last line.
  for (int i = 0; i < 5; ++i) grid.applyKey(key::Down);
  draw(grid);
  EXPECT_EQ(source.current(), 6);
  EXPECT_EQ(grid.rowPos(), 4);
  EXPECT_EQ(line(2), "K3  │Item 33");
  EXPECT_EQ(line(5), "K6  │Item 66");
  EXPECT_EQ(hc.console().screen().at(5, 0).attr, hc.console().colors().enhanced);
  grid.applyKey(key::CtrlPgDn);
  draw(grid);
  EXPECT_EQ(line(5), "K20 │Item 220");
  // The source is already on row 20; the failed step sets hitBottom without a repaint.
  grid.applyKey(key::Down);
  EXPECT_TRUE(grid.hitBottom());
  grid.applyKey(key::PgUp);
  draw(grid);
  // PgUp goes back one page of four rows, 20 - 4 = 16, and the cursor keeps its screen line.
  EXPECT_EQ(source.current(), 16);
  EXPECT_EQ(line(5), "K16 │Item 176");
  grid.applyKey(key::CtrlPgUp);
  grid.applyKey(key::Up);
  EXPECT_TRUE(grid.hitTop());
  draw(grid);
  EXPECT_EQ(line(2), "K1  │Item 11");
}

TEST_F(GridTest, PansColumnsKeepingFrozenOnesAndColoursRows) {
  // 14 columns hold Code (4), a separator and Name (8), which makes 13; Odd would need 4 more.
  Browse grid(Rect{0, 0, 4, 13}, source);  // room for two of the three columns
  grid.addColumn({"Code", [this] { return rows[source.current() - 1][0]; }, 4, ""});
  grid.addColumn({"Name", [this] { return rows[source.current() - 1][1]; }, 8, ""});
  grid.addColumn({"Odd", [this] { return std::string(source.current() % 2 ? "yes" : "no"); }, 3, ""});
  grid.setFrozen(1);
  const Attr odd{14, 1};
  // Asked while the source stands on the row concerned; the first colour is for ordinary rows, the
  // second for the current one.
  grid.setRowColors([&] { return RowColors{source.current() % 2 ? odd : Attr{7, 0}, Attr{0, 7}}; });
  draw(grid);
  EXPECT_EQ(line(0), "Code│Name");
  EXPECT_EQ(hc.console().screen().at(2, 0).attr, (Attr{0, 7}));  // K1, the current row
  EXPECT_EQ(hc.console().screen().at(3, 0).attr, (Attr{7, 0}));  // K2, even
  EXPECT_EQ(hc.console().screen().at(4, 0).attr, odd);
  // Two steps reach the third column. Name is panned away to make room, while the frozen Code
  // stays.
  grid.applyKey(key::Right);
  grid.applyKey(key::Right);
  draw(grid);
  EXPECT_EQ(grid.colPos(), 3);
  EXPECT_EQ(line(0), "Code│Odd");
  EXPECT_EQ(line(3), "K2  │no");
  grid.applyKey(key::CtrlLeft);
  draw(grid);
  EXPECT_EQ(line(0), "Code│Name");
  EXPECT_EQ(grid.colPos(), 2);
}

TEST_F(GridTest, ShowsAnEmptySourceAsBlankRows) {
  ArraySource none(0);
  Browse grid(Rect{0, 0, 3, 10}, none);
  grid.addColumn({"X", [] { return std::string("never"); }, 5, ""});
  // Leftover text in a data row, which painting an empty source has to wipe out.
  hc.console().screen().write(3, 0, "dirt", Attr{});
  grid.stabilize(hc.console().window(), hc.console().colors());
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(line(3), "");
  grid.applyKey(key::Down);
  EXPECT_TRUE(grid.hitBottom());
}

TEST(ChoiceList, SkipsDisabledItemsAndSearchesByFirstLetter) {
  test::HeadlessConsole hc;
  const std::vector<ChoiceItem> items = {{"Alfa", true}, {"Beta", false}, {"Gamma", true}, {"delta", true},
                                         {"Dorsz", false}};
  std::vector<int> highlighted;
  ChoiceOptions options;
  // Called for the starting item and again after each of the four moving keys, even when the
  // highlight stays where it was.
  options.onHighlight = [&](int i) { highlighted.push_back(i); };
  hc.keys({key::Down, 'd', key::Down, 'b', key::Enter});
  // Down passes the disabled Beta to item 3 and 'd' finds "delta" regardless of case. The next
  // Down finds only the disabled Dorsz and 'b' only Beta, so both leave item 4 for Enter. Items
  // are counted from 1.
  EXPECT_EQ(chooseFromList(hc.console(), Rect{1, 1, 3, 8}, items, options), 4);
  EXPECT_EQ(highlighted, (std::vector<int>{1, 3, 4, 4, 4}));
  // The list scrolled to show item 4 on the last of its three rows.
  EXPECT_EQ(hc.row(1, 1, 8), "Beta    ");
  EXPECT_EQ(hc.row(3, 1, 8), "delta   ");
  // A disabled item is painted in the unselected colour.
  EXPECT_EQ(hc.console().screen().at(1, 1).attr, hc.console().colors().unselected);
  EXPECT_EQ(hc.console().screen().at(3, 1).attr, hc.console().colors().enhanced);

  hc.keys({key::End, key::Esc});
  // Esc gives 0, whatever End had highlighted.
  EXPECT_EQ(chooseFromList(hc.console(), Rect{1, 1, 3, 8}, items), 0);
  // A click moves the highlight to the item under it; Enter then chooses it.
  hc.script().push(InputEvent::mouse(key::LeftDown, 3, 4));  // row 3 shows Gamma
  hc.keys({key::Enter});
  EXPECT_EQ(chooseFromList(hc.console(), Rect{1, 1, 3, 8}, items), 3);
  EXPECT_EQ(chooseFromList(hc.console(), Rect{1, 1, 3, 8}, {{"x", false}}), 0);
}

TEST(ChoiceList, ShowsTheInitialItemOnTheRowAsked) {
  test::HeadlessConsole hc;
  std::vector<ChoiceItem> items;
  for (char c = 'A'; c <= 'H'; ++c) items.push_back({std::string(1, c), true});
  ChoiceOptions options;
  options.initial = 6;
  // Counted from 0: item 6 goes on the second row, so the list starts at item 5 and shows E, F, G.
  options.initialRow = 1;
  hc.keys({key::Enter});
  EXPECT_EQ(chooseFromList(hc.console(), Rect{1, 1, 3, 1}, items, options), 6);
  EXPECT_EQ(hc.row(1, 1, 1) + hc.row(2, 1, 1) + hc.row(3, 1, 1), "EFG");
  // Near the end the list cannot scroll further than its last page.
  options.initial = 8;
  hc.keys({key::Enter});
  EXPECT_EQ(chooseFromList(hc.console(), Rect{1, 1, 3, 1}, items, options), 8);
  EXPECT_EQ(hc.row(1, 1, 1) + hc.row(2, 1, 1) + hc.row(3, 1, 1), "FGH");
}

TEST(MemoEditor, WrapsScrollsAndEdits) {
  test::HeadlessConsole hc;
  // Wrapping happens at this width, so the expected rows below depend on it.
  const Rect area{0, 0, 2, 9};  // three rows of ten columns
  // "Ala ma kota i psa" shows as "Ala ma " and "kota i psa".
  hc.keys({key::Down, key::End});
  hc.text("!");  // now "kota i " and "psa!"
  // CtrlPgDn goes to the end of the text, behind "Drugi", where Enter starts a new line.
  hc.keys({key::CtrlPgDn, key::Enter});
  hc.text("New");
  hc.keys({key::CtrlW});
  const auto edited = editMemo(hc.console(), area, "Ala ma kota i psa\r\nDrugi");
  ASSERT_TRUE(edited.has_value());
  // Only real line ends come back as "\r\n"; the breaks made by wrapping are not part of the text.
  EXPECT_EQ(*edited, "Ala ma kota i psa!\r\nDrugi\r\nNew");
  // Five screen lines in three rows: the view scrolled to the cursor.
  EXPECT_EQ(hc.row(0, 0, 10), "psa!      ");
  EXPECT_EQ(hc.row(1, 0, 10), "Drugi     ");
  EXPECT_EQ(hc.row(2, 0, 10), "New       ");
}

TEST(MemoEditor, EscCancelsAndViewModeDoesNotEdit) {
  test::HeadlessConsole hc;
  hc.text("xyz");
  hc.keys({key::Esc});
  // Esc gives no value at all, which the caller can tell apart from a text edited down to nothing.
  EXPECT_FALSE(editMemo(hc.console(), Rect{0, 0, 1, 19}, "text").has_value());
  hc.text("q");
  hc.keys({key::CtrlW});
  // In view mode 'q' changes nothing, and even CtrlW, which saves elsewhere, returns no value.
  EXPECT_FALSE(editMemo(hc.console(), Rect{0, 0, 1, 19}, "text", MemoMode::View).has_value());
  EXPECT_EQ(hc.row(0, 0, 5), "text ");
  // Backspace removes the 'b'; Del at the end of the line then removes the line break, joining "a"
  // and "cd".
  hc.keys({key::End, key::Backspace, key::Del, key::CtrlW});
  EXPECT_EQ(*editMemo(hc.console(), Rect{0, 0, 1, 19}, "ab\r\ncd"), "acd");
}

}  // namespace
}  // namespace gm::console
