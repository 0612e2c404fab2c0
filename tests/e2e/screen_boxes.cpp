#include "screen_boxes.h"

#include <algorithm>
#include <functional>
#include <set>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/console/screen.h"

namespace gm::e2e {
namespace {

constexpr int kRows = console::Screen::kRows;
constexpr int kCols = console::Screen::kCols;
constexpr int kMessageRow = kRows - 1;  // messages come and go there on their own
constexpr int kFewestLeftovers = 2;     // a single cell may be chance
// A new screen's text may show a letter or two, or a part of a word, where
// the box showed the same; text left behind is whole words of a few letters.
constexpr int kShortestLeftover = 3;
constexpr int kMostFaults = 3;          // told in a run; the rest repeat them

struct Family {
  char32_t topLeft, topRight, bottomLeft, bottomRight, vertical;
  std::u32string_view leftJunctions, rightJunctions;
};

constexpr Family kFamilies[] = {
    {U'╔', U'╗', U'╚', U'╝', U'║', U"╠╟", U"╣╢"},
    {U'┌', U'┐', U'└', U'┘', U'│', U"├╞", U"┤╡"},
};

bool isCorner(char32_t c) {
  for (const Family& f : kFamilies)
    if (c == f.topLeft || c == f.topRight || c == f.bottomLeft || c == f.bottomRight) return true;
  return false;
}

bool isFrameGlyph(char32_t c) { return c >= U'─' && c <= U'╿'; }

// A register marks on its right side that it has more rows above or below.
bool isScrollMark(char32_t c) { return c == U'«' || c == U'»'; }

bool sideHolds(const Family& f, char32_t c, bool left) {
  return c == f.vertical || (left ? f.leftJunctions : f.rightJunctions).find(c) != std::u32string_view::npos ||
         (!left && isScrollMark(c));
}

// The box whose top-left corner of family `f` is at (top, left), if its
// other corners stand; `whole` tells whether its sides do.
std::optional<FoundBox> boxAt(const ScreenGrid& screen, const Family& f, int top, int left) {
  int right = -1;
  for (int col = left + 1; col < kCols && right < 0; ++col) {
    if (screen[top][col] == f.topRight) right = col;
    else if (isCorner(screen[top][col])) return std::nullopt;
  }
  int bottom = -1;
  for (int row = top + 1; row < kRows && bottom < 0; ++row) {
    if (screen[row][left] == f.bottomLeft) bottom = row;
    else if (isCorner(screen[row][left])) return std::nullopt;
  }
  if (right < 0 || bottom < 0 || screen[bottom][right] != f.bottomRight) return std::nullopt;
  int broken = 0;
  for (int row = top + 1; row < bottom; ++row)
    broken += !sideHolds(f, screen[row][left], true) + !sideHolds(f, screen[row][right], false);
  // Corners that only happen to line up leave most of the sides broken.
  if (broken > bottom - top - 1) return std::nullopt;
  return FoundBox{Box{top, left, bottom, right}, broken == 0};
}

bool onFrame(const Box& box, int row, int col) {
  return box.contains(row, col) &&
         (row == box.top || row == box.bottom || col == box.left || col == box.right);
}

bool insideAny(const std::vector<Box>& boxes, int row, int col) {
  return std::any_of(boxes.begin(), boxes.end(), [&](const Box& b) { return b.contains(row, col); });
}

std::string utf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string placeOf(const Box& box) {
  std::ostringstream out;
  out << "rows " << box.top << "-" << box.bottom << ", columns " << box.left << "-" << box.right;
  return out.str();
}

// The box's columns of a row, as shown.
std::string rowOf(const ScreenGrid& screen, const Box& box, int row) {
  return "  |" + utf8(std::u32string_view(screen[row]).substr(box.left, box.right - box.left + 1)) + "|\n";
}

std::vector<Box> wholeOnly(const std::vector<FoundBox>& found) {
  std::vector<Box> boxes;
  for (const FoundBox& f : found)
    if (f.whole) boxes.push_back(f.box);
  return boxes;
}

// `over` and the boxes of `whole` that `then` did not show whole: a box
// drawn again since then (a menu a register's close brings back) covers
// the place as a new one does, though it was never seen to close.
std::vector<Box> withRedrawn(std::vector<Box> over, const std::vector<Box>& whole, const std::vector<Box>& then) {
  for (const Box& box : whole)
    if (std::find(then.begin(), then.end(), box) == then.end()) over.push_back(box);
  return over;
}

// The column after the word of `screen` that starts at (row, col) inside
// the box: its letters up to a blank, the box's side or a cell another box
// covers; col itself where the cell is blank or another box's, or a word
// runs in from the left.
int wordEnd(const ScreenGrid& screen, int row, int col, const Box& box, const std::vector<Box>& over) {
  const auto letter = [&](int c) { return screen[row][c] != U' ' && !insideAny(over, row, c); };
  if (!letter(col) || (col > box.left && letter(col - 1))) return col;
  int end = col;
  while (end <= box.right && letter(end)) ++end;
  return end;
}

// Whether the box's top line stands whole and its sides run down from it
// unbroken to where a panel drawn over its lower part takes the whole
// place (no side left below, something shown): the box is open under the
// panel.
bool coveredBelow(const ScreenGrid& screen, const Box& box) {
  for (int col = box.left; col <= box.right; ++col)
    if (!isFrameGlyph(screen[box.top][col])) return false;
  int row = box.top + 1;
  while (row <= box.bottom && isFrameGlyph(screen[row][box.left]) && isFrameGlyph(screen[row][box.right])) ++row;
  if (row == box.top + 1 || row > box.bottom) return false;
  bool drawn = false;
  for (; row <= box.bottom; ++row) {
    if (isFrameGlyph(screen[row][box.left]) || isFrameGlyph(screen[row][box.right])) return false;
    drawn = drawn || screen[row].substr(box.left, box.right - box.left + 1).find_first_not_of(U' ') != std::u32string::npos;
  }
  return drawn;
}

}  // namespace

ScreenGrid screenGrid(const std::string& snapshot) {
  ScreenGrid grid;
  std::istringstream lines(snapshot);
  for (std::u32string& row : grid) {
    std::string line;
    std::getline(lines, line);
    for (std::size_t i = 0; i < line.size();) {
      const auto byte = static_cast<unsigned char>(line[i]);
      const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      char32_t c = length == 1 ? byte : byte & (0x3F >> (length - 1));
      for (int k = 1; k < length && i + k < line.size(); ++k) c = c << 6 | (line[i + k] & 0x3F);
      row += c;
      i += length;
    }
    row.resize(kCols, U' ');
  }
  return grid;
}

std::vector<FoundBox> boxesOn(const ScreenGrid& screen) {
  std::vector<FoundBox> found;
  // A warning band: text between two single lines across the screen.
  int upper = -1;
  for (int row = 0; row < kRows; ++row) {
    if (screen[row].find_first_not_of(U'─') != std::u32string::npos) continue;
    if (upper >= 0) found.push_back(FoundBox{Box{upper, 0, row, kCols - 1}, true});
    upper = upper >= 0 ? -1 : row;
  }
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col)
      for (const Family& f : kFamilies)
        if (screen[row][col] == f.topLeft)
          if (const auto box = boxAt(screen, f, row, col)) found.push_back(*box);
  return found;
}

std::string BoxWatch::see(const std::string& snapshot) {
  screens_.push_back(screenGrid(snapshot));
  const std::size_t now = screens_.size() - 1;
  const std::vector<FoundBox> found = boxesOn(screens_[now]);
  std::string faults = overwrittenFrames(found);
  const std::vector<Box> whole = wholeOnly(found);
  wholeBoxes_.push_back(whole);
  std::vector<Box> fresh;
  for (const Box& box : whole)
    if (std::none_of(open_.begin(), open_.end(), [&](const Tracked& t) { return t.box == box; })) fresh.push_back(box);

  // Newest first, so that each box knows the newer boxes still open over
  // its place.
  std::vector<Box> over = fresh;
  std::vector<Tracked> stillOpen;
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    Tracked& tracked = *it;
    const bool standing =
        std::any_of(found.begin(), found.end(), [&](const FoundBox& f) { return f.box == tracked.box; });
    if (std::find(whole.begin(), whole.end(), tracked.box) != whole.end()) tracked.last = now;
    // Still there while most of its frame not hidden by a new box still
    // shows lines (of either kind: a menu redraws its frame single when it
    // is no longer the active one).
    int shown = 0;
    int lines = 0;
    for (int row = tracked.box.top; row <= tracked.box.bottom; ++row)
      for (int col = tracked.box.left; col <= tracked.box.right; ++col)
        if (onFrame(tracked.box, row, col) && !insideAny(over, row, col)) {
          ++shown;
          lines += isFrameGlyph(screens_[now][row][col]);
        }
    const bool there = 2 * lines >= shown || coveredBelow(screens_[now], tracked.box);
    if (standing || there) {
      stillOpen.push_back(tracked);
      over.push_back(tracked.box);
    } else {
      faults += leftBehind(tracked, withRedrawn(over, whole, wholeBoxes_[tracked.last]));
    }
  }
  open_.assign(stillOpen.rbegin(), stillOpen.rend());
  if (now > 0)
    for (const Box& box : fresh) open_.push_back(Tracked{box, now - 1, now});
  if (faults.empty() || ++told_ > kMostFaults) return {};
  return faults;
}

std::string BoxWatch::overwrittenFrames(const std::vector<FoundBox>& found) {
  const std::vector<Box> whole = wholeOnly(found);
  const ScreenGrid& screen = screens_.back();
  std::string faults;
  for (const FoundBox& f : found) {
    if (f.whole || std::find(reported_.begin(), reported_.end(), f.box) != reported_.end()) continue;
    const Family& family = *std::find_if(std::begin(kFamilies), std::end(kFamilies), [&](const Family& fam) {
      return screen[f.box.top][f.box.left] == fam.topLeft;
    });
    std::string rows;
    for (int row = f.box.top + 1; row < f.box.bottom; ++row) {
      bool over = false;
      for (const int col : {f.box.left, f.box.right})
        over = over || (!sideHolds(family, screen[row][col], col == f.box.left) && !insideAny(whole, row, col));
      if (over) rows += rowOf(screen, f.box, row);
    }
    if (rows.empty()) continue;
    reported_.push_back(f.box);
    faults += "FAULT text written over the frame of the box at " + placeOf(f.box) + ":\n" + rows;
  }
  return faults;
}

std::string BoxWatch::leftBehind(const Tracked& closed, const std::vector<Box>& over) const {
  const ScreenGrid& before = screens_[closed.before];
  const ScreenGrid& last = screens_[closed.last];
  const ScreenGrid& now = screens_.back();
  const Box& box = closed.box;
  const int bottom = std::min(box.bottom, kMessageRow - 1);
  auto forEachCell = [&](const std::function<void(int, int)>& visit) {
    for (int row = box.top; row <= bottom; ++row)
      for (int col = box.left; col <= box.right; ++col)
        if (!insideAny(over, row, col)) visit(row, col);
  };
  // Text left behind: a word of the box's, whole, where it stood, most of
  // whose letters the screen before the box did not show there.
  int leftovers = 0;
  std::set<int> rows;
  for (int row = box.top; row <= bottom; ++row)
    for (int col = box.left; col <= box.right;) {
      const int end = wordEnd(now, row, col, box, over);
      if (end > col && wordEnd(last, row, col, box, over) == end &&
          std::u32string_view(now[row]).substr(col, end - col) == std::u32string_view(last[row]).substr(col, end - col) &&
          end - col >= kShortestLeftover) {
        int changed = 0;
        for (int c = col; c < end; ++c) changed += now[row][c] != before[row][c];
        if (2 * changed > end - col) {
          leftovers += changed;
          rows.insert(row);
        }
      }
      col = std::max(end, col + 1);
    }
  if (leftovers < kFewestLeftovers) {
    // Or the place left blank over the screen the box came back to.
    bool aroundAsBefore = true;
    for (int row = 0; row < kMessageRow && aroundAsBefore; ++row)
      for (int col = 0; col < kCols && aroundAsBefore; ++col)
        aroundAsBefore = box.contains(row, col) || now[row][col] == before[row][col];
    bool blankNow = true;
    bool blankBefore = true;
    forEachCell([&](int row, int col) {
      blankNow = blankNow && now[row][col] == U' ';
      blankBefore = blankBefore && before[row][col] == U' ';
    });
    if (!aroundAsBefore || !blankNow || blankBefore) return {};
    for (int row = box.top; row <= bottom; ++row) rows.insert(row);
  }
  std::string shown;
  for (int row : rows) shown += rowOf(now, box, row) + "  before:\n" + rowOf(before, box, row);
  return std::string("FAULT a closed box left ") + (leftovers < kFewestLeftovers ? "its place blank" : "text behind") +
         " at " + placeOf(box) + ":\n" + shown;
}

}  // namespace gm::e2e
