/*
 * Puts short messages on the screen, signals them with beeps and holds them until a key or a
 * timeout. Drawing, beeping and waiting are separate steps that the warnings combine, with a
 * region guard taken before the first write so that the old contents come back after the wait.
 * Session variables set the number of beeps and the length of the pause, and are read again at
 * each use.
 */
#include "library/screen/messages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "library/screen/colour_roles.h"
#include "library/screen/kit_support.h"
#include "library/screen/frame.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using console::Screen;
using xbase::Value;

constexpr int kBandWidth = 79;
constexpr int kBandMaxLines = 23;
constexpr int kLastBandRow = 23;

// A variable that is missing or holds something other than a number counts as not set.
double sessionNumber(std::string_view name, double fallback) {
  const Value* value = xbase::context().memvars.find(name);
  return value != nullptr && value->isNumber() ? value->num() : fallback;
}

void clearRow(Console& console, int row) {
  console.screen().fill(Rect{row, 0, row, Screen::kCols - 1}, ' ', roleAttr(role::Message));
}

// Waits that long for a key with the cursor shown (0: until a key).
void waitWithCursor(Console& console, double seconds) {
  // Keys typed ahead are dropped first; otherwise one of them would end the wait before the
  // message is read.
  console.keyboard().clear();
  const console::CursorGuard cursor(console.screen());
  console.screen().setCursorShape(console::CursorShape::Normal);
  console.keyboard().wait(seconds);
}

// Cuts at the exact width, not at words: 200 characters at width 79 give lines of 79, 79 and 42.
// An empty text gives no lines, and the width must be above 0 or the loop would not end.
std::vector<std::string> wrap(std::string_view text, int width) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto take = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width));
    lines.emplace_back(text.substr(0, take));
    text.remove_prefix(take);
  }
  return lines;
}

}  // namespace

void comment(Console& console, std::string_view text, std::optional<double> seconds, bool beep, int row,
             std::optional<int> column) {
  // A text wider than the screen gives a negative column here, which is raised to 0 where it is
  // used.
  const int col = column.value_or((Screen::kCols - static_cast<int>(text.size())) / 2);
  clearRow(console, row);
  console.screen().write(row, std::max(col, 0), text, roleAttr(role::Message));
  console.screen().setCursor(row, std::min(std::max(col, 0) + static_cast<int>(text.size()), Screen::kCols - 1));
  if (beep) console.beep();
  // Without a time the message stays on the row and the call returns at once; a time of 0 is
  // different and waits for a key.
  if (!seconds) return;
  waitWithCursor(console, *seconds);
  clearRow(console, row);
}

void bell(Console& console) {
  // The fraction is cut off, and 0 or less gives no beep.
  const int times = static_cast<int>(sessionNumber("PRNBELL", 1));
  for (int i = 0; i < times; ++i) console.beep();
}

void pause(Console& console) {
  console.keyboard().clear();
  console.keyboard().wait(sessionNumber("PRNPRZER", 2));
  clearRow(console, kBottomRow);
}

void warn(Console& console, std::string_view text) {
  // The guard has to save the row before comment() overwrites it. pause() blanks the row at its
  // end, and the guard then puts the old contents back.
  const console::ScreenRegionGuard bottom(console.screen(), Rect{kBottomRow, 0, kBottomRow, Screen::kCols - 1});
  comment(console, text);
  bell(console);
  pause(console);
}

void drawWarningBand(Console& console, int row, std::string_view text) {
  const std::string shown = text.empty() ? std::string("U W A G A  !!!") : std::string(text);
  std::vector<std::string> lines = wrap(shown, kBandWidth);
  if (static_cast<int>(lines.size()) > kBandMaxLines) lines.resize(kBandMaxLines);
  const int count = static_cast<int>(lines.size());
  // The band is placed from its lower line up. Row 5 with 2 lines gives lower 7 and upper 4, text
  // on 5 and 6; row 24 with 1 line is held at lower 23, upper 21, text on 22.
  const int lower = std::min(row + count, kLastBandRow);
  const int upper = std::max(lower - count - 1, 0);
  const console::Attr attr = roleAttr(role::Message);
  Screen& screen = console.screen();
  const unsigned char line = console::kSingleFrame[1];
  screen.fill(Rect{upper, 0, upper, Screen::kCols - 1}, line, attr);
  screen.fill(Rect{lower, 0, lower, Screen::kCols - 1}, line, attr);
  // The column comes from the length of the whole text before wrapping, so the lines share one
  // left edge.
  const int col = std::max(2, (Screen::kCols - static_cast<int>(shown.size())) / 2);
  // With 23 lines the upper line is held at row 0 and only rows 1 to 22 are free, so the second
  // test keeps the last line of text from overwriting the lower frame line.
  for (int i = 0; i < count && upper + 1 + i < lower; ++i) {
    screen.fill(Rect{upper + 1 + i, 0, upper + 1 + i, Screen::kCols - 1}, ' ', attr);
    screen.write(upper + 1 + i, col, lines[i], attr);
  }
}

void warningBand(Console& console, int row, std::string_view text, std::optional<double> seconds) {
  // The whole screen is saved, since the band's height and place depend on the text.
  const console::ScreenRegionGuard saved(console.screen(), Screen::kFull);
  drawWarningBand(console, row, text);
  bell(console);
  waitWithCursor(console, seconds.value_or(sessionNumber("PRNPRZER", 2)));
}

void registerMessageFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // Keeps a missing number apart from 0, which the waits treat as no time limit. The handlers
  // capture it by copy because they outlive this function.
  const auto optionalNumber = [](const Value& v) { return v.isNumber() ? std::optional<double>(v.num()) : std::nullopt; };
  table.add("KOMENT", onConsole([optionalNumber](Console& c, xbase::Args& a) {
              const auto column = optionalNumber(a[4]);
              comment(c, a[0].strOr(""), optionalNumber(a[1]), a[2].logicalOr(false),
                      static_cast<int>(a[3].numOr(kBottomRow)),
                      column ? std::optional<int>(static_cast<int>(*column)) : std::nullopt);
            }), Reach::Program);
  // Unlike KOMENT, it leaves the cursor where it was and neither beeps nor waits.
  table.add("CMT", onConsole([](Console& c, xbase::Args& a) {
              const console::CursorGuard cursor(c.screen());
              const std::string_view text = a[0].strOr("");
              clearRow(c, kBottomRow);
              c.screen().write(kBottomRow, std::max((Screen::kCols - static_cast<int>(text.size())) / 2, 0), text,
                               roleAttr(role::Message, "w/n"));
            }), Reach::Program);
  table.add("UWAGA", onConsole([](Console& c, xbase::Args& a) { warn(c, a[0].strOr("")); }), Reach::Program);
  table.add("PRZERWA", onConsole([](Console& c, xbase::Args&) { pause(c); }), Reach::Program);
  table.add("KOMUWAGA", onConsole([optionalNumber](Console& c, xbase::Args& a) {
              // The row may be left out, which moves the other arguments one place forward: (10,
              // "X", 5) and ("X", 5) both show "X" for 5 seconds, the second from the bottom row.
              const bool rowGiven = a[0].isNumber();
              const Value& text = rowGiven ? a[1] : a[0];
              const Value& seconds = rowGiven ? a[2] : a[1];
              warningBand(c, rowGiven ? static_cast<int>(a[0].num()) : kBottomRow, text.strOr(""),
                          optionalNumber(seconds));
            }), Reach::Program);
  table.add("BELL", onConsole([](Console& c, xbase::Args&) { bell(c); }), Reach::Program);
  table.add("BLAD", onConsole([](Console& c, xbase::Args&) {
              bell(c);
              pause(c);
              // The variable is set only after the pause, so a form that tests BLAD sees 1 once
              // the signal is over.
              xbase::MemvarStore& memvars = xbase::context().memvars;
              memvars.declarePublic("BLAD");
              memvars.assign("BLAD", 1);
            }), Reach::Program);
}

}  // namespace gm::screen
