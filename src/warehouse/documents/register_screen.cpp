/*
 * Draws the frames, panels and text of the two document registers on the current console's screen.
 * Text passes through put, which finds the screen and cuts the text to the row, while the frame
 * functions fill and box the area first and then put join characters over the border. Later
 * drawing overwrites earlier drawing, so the order of calls decides what a crossing shows.
 * clearPanel reads a cell back from the screen to learn which frame was drawn.
 */
#include "warehouse/documents/register_screen.h"

#include <algorithm>

#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using namespace layout;

// PL852 box characters.
constexpr char kHorizontal = '\xC4', kLeftJoin = '\xC3', kRightJoin = '\xB4';
constexpr char kBottomJoin = '\xC1', kCross = '\xC5';
constexpr std::string_view kSingleBox = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3 ";
constexpr int kLastColumn = 79;

console::Screen* screenOrNull() {
  console::Console* console = console::currentConsole();
  return console ? &console->screen() : nullptr;
}

// The line covers both end columns: from 0 to 37 it is one join, 36 horizontals and one join, 38
// cells in all. The column `to` must lie to the right of `from`.
void line(int row, int from, int to, char left, char right) {
  put(row, from, std::string(1, left) + std::string(static_cast<std::size_t>(to - from - 1), kHorizontal) +
                     std::string(1, right));
}

}  // namespace

void put(int row, int col, std::string_view text, std::string_view role) {
  console::Screen* screen = screenOrNull();
  if (screen == nullptr || row < 0 || row > 24 || col > kLastColumn) return;
  // At column 78 two cells are left (79 + 1 - 78), so longer text loses everything after its
  // second character.
  screen->write(row, col, text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(kLastColumn + 1 - col))),
                screen::roleAttr(role));
}

void blank(int row, int col, int width) { put(row, col, std::string(static_cast<std::size_t>(std::max(width, 0)), ' ')); }

std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, std::min(text.size(), width)));
  out.resize(width, ' ');
  return out;
}

void putListRow(int row, const std::function<std::string(std::size_t width)>& text) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // With X_KP 37 and X_KK 78 the row starts at column 38 and is 41 cells wide. Crossed limits give
  // width 0, not a huge unsigned number.
  const int left = static_cast<int>(numberValue("X_KP")) + 1;
  const int right = static_cast<int>(numberValue("X_KK"));
  console->screen().write(row, left, text(static_cast<std::size_t>(std::max(right - left + 1, 0))),
                          console->colors().standard);
}

void drawHeaderFrame(bool basicKind) {
  console::Screen* screen = screenOrNull();
  if (screen == nullptr) return;
  const console::Attr attr = screen::roleAttr("C_S");
  screen->fill({kFrameTop, 0, kFrameBottom, kLastColumn}, ' ', attr);
  screen->box({kFrameTop, 0, kFrameBottom, kLastColumn}, kSingleBox, attr);
  // The list box shares its right and bottom edges with the outer box, so its corners land on that
  // border and are replaced by joins below.
  screen->box({kListBoxTop, kListBoxLeft, kFrameBottom, kLastColumn}, kSingleBox, attr);
  put(kListBoxTop, kListBoxLeft, std::string(1, kLeftJoin));
  put(kListBoxTop, kLastColumn, std::string(1, kRightJoin));
  put(kFrameBottom, kListBoxLeft, std::string(1, kBottomJoin));
  put(kFrameBottom, kLastColumn, std::string(1, '\xD9'));
  for (int row : {kListBoxTop, 15}) line(row, 0, kListBoxLeft, kLeftJoin, row == kListBoxTop ? kHorizontal : kRightJoin);
  // Must follow the separators: the one on this row ends in a plain horizontal at this column,
  // where four lines meet.
  put(kListBoxTop, kListBoxLeft, std::string(1, kCross));
  if (basicKind) line(20, 0, kListBoxLeft, kLeftJoin, kRightJoin);
}

void drawPositionFrame() {
  console::Screen* screen = screenOrNull();
  if (screen == nullptr) return;
  const console::Attr attr = screen::roleAttr("C_S");
  screen->fill({kFrameTop, 0, kFrameBottom, kLastColumn}, ' ', attr);
  screen->box({kFrameTop, 0, kFrameBottom, kLastColumn}, kSingleBox, attr);
  for (int row : {kPositionListHeaderRow, kPositionTotalsRow}) line(row, 0, kLastColumn, kLeftJoin, kRightJoin);
}

void clearPanel() {
  for (int row = kFrameTop + 1; row < kFrameBottom; ++row) {
    // Row 20 is a separator only in some frames. The join character in its first column tells
    // whether it was drawn; otherwise the row is cleared like the others.
    if (row == kListBoxTop || row == 15 || (row == 20 && screenOrNull() &&
                                            screenOrNull()->at(row, 0).ch == static_cast<unsigned char>(kLeftJoin)))
      continue;
    // Clears columns 1 to 36 and leaves the borders at 0 and 37 standing.
    blank(row, kPanelLeft, kListBoxLeft - kPanelLeft);
  }
}

void drawTitle(std::string_view title, std::string_view status) {
  console::Console* console = console::currentConsole();
  if (console != nullptr) screen::drawHeader(*console, title, status);
}

}  // namespace gm::documents
