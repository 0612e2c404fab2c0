/*
 * Checks the Screen's cells after clipped writes, frames, scrolling and restored regions, then
 * stacks Overlay windows on a Console. Text goes in as single-byte PL852. It is compared raw
 * through rowText, where one byte is one column, or as UTF-8 through rowUtf8 and dump, where a
 * letter or frame piece can take several bytes. Column offsets in substr therefore belong with
 * rowText.
 */
#include "platform/console/screen.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/codepage/unicode.h"
#include "platform/console/headless_backend.h"
#include "platform/console/overlay.h"

namespace gm::console {
namespace {

constexpr Attr kWhite{7, 0};
constexpr Attr kBlue{15, 1};

// A row as UTF-8 without its trailing blanks.
std::string trimmedRow(const Screen& screen, int row) {
  std::string text = screen.rowUtf8(row);
  // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an empty
  // string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(Screen, WritesClippedTextAndDumpsUtf8) {
  Screen screen;
  screen.write(0, 0, codepage::pl852("Zażółć"), kBlue);
  screen.write(1, 76, "abcdef", kWhite);
  // 'x' and 'y' fall left of column 0 and only 'z' lands, in column 0.
  screen.write(2, -2, "xyz", kWhite);
  screen.write(25, 0, "off", kWhite);
  const std::string dump = screen.dump();
  EXPECT_EQ(dump.substr(0, dump.find(' ')), "Zażółć");
  EXPECT_EQ(screen.rowText(1).substr(76), "abcd");
  EXPECT_EQ(screen.rowText(2).substr(0, 2), "z ");
  EXPECT_EQ(screen.at(0, 2).attr, kBlue);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 25);
}

TEST(Screen, TellsItsObserverOfDrawingLostPastTheEdges) {
  struct Case {
    int row, col;
    const char* text;  // empty: a frame of one row from `col`, four wide
    bool lost;
  };
  // Only visible characters count as lost: blanks past the right edge or before column 0 go
  // unreported, while "xy" at column -1 loses its 'x'.
  const Case cases[] = {{1, 76, "abcd", false}, {1, 76, "abcd   ", false}, {1, 77, "abcd", true},
                        {2, -1, " xy", false},  {2, -1, "xy", true},       {25, 0, "off", true},
                        {24, 0, "in", false},   {0, 76, "", false},        {0, 77, "", true}};
  for (const Case& c : cases) {
    Screen screen;
    std::vector<Rect> told;
    screen.setEdgeObserver([&](const Rect& area, std::string_view) { told.push_back(area); });
    if (*c.text) screen.write(c.row, c.col, c.text, kWhite);
    else screen.box(Rect{c.row, c.col, c.row + 2, c.col + 3}, kSingleFrame, kWhite);
    // A frame from column 77 reaches column 80 on all three of its rows, yet the observer is told
    // once.
    EXPECT_EQ(told.size(), c.lost ? 1U : 0U) << c.row << "," << c.col << " \"" << c.text << "\"";
  }
}

TEST(Screen, DrawsFramesFromFrameStrings) {
  Screen screen;
  screen.box(Rect{0, 0, 2, 4}, kSingleFrame, kWhite);
  // A character after the frame's own pieces fills the inside.
  screen.box(Rect{3, 0, 5, 4}, std::string(kDoubleFrame) + ".", kWhite);
  EXPECT_EQ(trimmedRow(screen, 0), "┌───┐");
  EXPECT_EQ(trimmedRow(screen, 1), "│   │");
  EXPECT_EQ(trimmedRow(screen, 2), "└───┘");
  EXPECT_EQ(trimmedRow(screen, 3), "╔═══╗");
  EXPECT_EQ(trimmedRow(screen, 4), "║...║");
  EXPECT_EQ(trimmedRow(screen, 5), "╚═══╝");
}

TEST(Screen, ScrollsARectangleBothWays) {
  Screen screen;
  for (int row = 0; row < 4; ++row) screen.write(row, 0, std::string(3, static_cast<char>('a' + row)), kWhite);
  // Only columns 0 and 1 move, so each row keeps its third letter: row 0 takes "bb" from below and
  // stays 'a' at the end.
  screen.scroll(Rect{0, 0, 3, 1}, 1, kBlue);
  EXPECT_EQ(screen.rowText(0).substr(0, 3), "bba");
  EXPECT_EQ(screen.rowText(3).substr(0, 3), "  d");
  EXPECT_EQ(screen.at(3, 0).attr, kBlue);
  // Negative scrolls down: row 2 receives the "bb" of row 0 and keeps its own 'c'.
  screen.scroll(Rect{0, 0, 3, 1}, -2, kWhite);
  EXPECT_EQ(screen.rowText(0).substr(0, 3), "  a");
  EXPECT_EQ(screen.rowText(2).substr(0, 3), "bbc");
}

TEST(Screen, RestoresSavedRegionsAtScopeEnd) {
  Screen screen;
  screen.write(5, 5, "keep", kWhite);
  {
    ScreenRegionGuard guard(screen, Rect{5, 5, 5, 8});
    screen.write(5, 5, "lost", kBlue);
    EXPECT_EQ(screen.rowText(5).substr(5, 4), "lost");
  }
  EXPECT_EQ(screen.rowText(5).substr(5, 4), "keep");
  EXPECT_EQ(screen.at(5, 5).attr, kWhite);
}

TEST(Overlay, StacksDialogWindowsAndPutsBackWhatTheyCovered) {
  Console console(std::make_unique<HeadlessBackend>());
  Screen& screen = console.screen();
  screen.write(10, 10, "under the dialogs", kWhite);
  screen.setCursor(3, 4);
  const std::string before = screen.dump();
  {
    // The rectangle is the inside, 22 columns wide; the frame lies around it, with the title on
    // row 8 and the right side in column 31.
    Overlay outer(console, Rect{9, 9, 11, 30}, kBlue, {true, "Win"});
    EXPECT_NE(screen.rowUtf8(8).find("═ Win ═"), std::string::npos);
    console.window().write(1, 0, "inside and far beyond the right edge", kBlue);
    EXPECT_EQ(screen.rowText(10).substr(9, 22), "inside and far beyond ");
    EXPECT_EQ(screen.rowText(10).substr(31, 1), "\xBA");
    {
      // Placed in screen coordinates, not relative to the outer window.
      Overlay inner(console, Rect{10, 20, 10, 25}, kWhite, {false, ""});
      EXPECT_EQ(console.overlayDepth(), 2u);
      console.window().write(0, 0, "top", kWhite);
      EXPECT_EQ(screen.rowText(10).substr(20, 6), "top   ");
    }
    // Closing the inner window brings back the outer window's text, not the line written before
    // both.
    EXPECT_EQ(screen.rowText(10).substr(20, 6), "far be");
  }
  EXPECT_EQ(console.overlayDepth(), 0u);
  EXPECT_EQ(screen.dump(), before);
  EXPECT_EQ(screen.cursorRow(), 3);
}

}  // namespace
}  // namespace gm::console
