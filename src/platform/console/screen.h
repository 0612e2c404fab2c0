// The cell screen: 25 rows by 80 columns, each cell a PL852 byte and a
// colour. It is the model every widget draws into; the back ends only show
// it (backend.h). Coordinates here are absolute screen positions; drawing
// is clipped to the screen, so callers may pass rectangles that stick out.
//
// Also the region save and restore of SAVESCREEN/RESTSCREEN, with a scope
// guard that puts a region back when it ends.
//
// Not thread-safe: one thread draws at a time.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/color.h"

namespace gm::console {

// Rows top..bottom and columns left..right, inclusive, as xBase gives them.
struct Rect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  int height() const { return bottom - top + 1; }
  int width() const { return right - left + 1; }
  bool empty() const { return bottom < top || right < left; }
  bool contains(int row, int col) const { return row >= top && row <= bottom && col >= left && col <= right; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Cell {
  unsigned char ch = ' ';
  Attr attr{};
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape { None, Normal, Insert };

// Frame strings: top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left (clockwise), and optionally a fill character.
inline constexpr std::string_view kSingleFrame = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
inline constexpr std::string_view kDoubleFrame = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";

// Cells saved from a rectangle (clipped to the screen when saved).
struct SavedRegion {
  Rect rect;
  std::vector<Cell> cells;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr Rect kFull{0, 0, kRows - 1, kCols - 1};

  Screen();

  const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }

  // Drawing is clipped to `clip` (itself within the screen).

  // Writes PL852 text from (row, col) to the right.
  void write(int row, int col, std::string_view text, Attr attr, const Rect& clip = kFull);
  // Fills the rectangle with one character.
  void fill(const Rect& rect, unsigned char ch, Attr attr, const Rect& clip = kFull);
  // Draws a frame along the rectangle's edges from an 8- or 9-character
  // frame string; with a ninth character the inside is filled with it.
  void box(const Rect& rect, std::string_view frame, Attr attr, const Rect& clip = kFull);
  // Scrolls the rectangle's contents up by `lines` (down when negative);
  // uncovered rows are blanked in `attr`. 0 blanks the whole rectangle.
  void scroll(const Rect& rect, int lines, Attr attr);

  // Told of drawing lost past the screen's edges: text whose visible
  // characters pass the last column or row (its area and the text), a frame
  // that sticks out (its area, no text). The drawing itself is clipped as
  // always; the observer only learns of it.
  using EdgeObserver = std::function<void(const Rect& area, std::string_view text)>;
  void setEdgeObserver(EdgeObserver observer) { edgeObserver_ = std::move(observer); }
  const EdgeObserver& edgeObserver() const { return edgeObserver_; }

  SavedRegion save(const Rect& rect) const;
  void restore(const SavedRegion& region);

  void setCursor(int row, int col);
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  void setCursorShape(CursorShape shape) { cursorShape_ = shape; }
  CursorShape cursorShape() const { return cursorShape_; }

  // One row as PL852 bytes, or as UTF-8.
  std::string rowText(int row) const;
  std::string rowUtf8(int row) const;
  // The whole screen as 25 lines of UTF-8, each ended by "\n".
  std::string dump() const;

 private:
  Cell& cell(int row, int col) { return cells_[row * kCols + col]; }
  std::array<Cell, kRows * kCols> cells_;
  int cursorRow_ = 0;
  int cursorCol_ = 0;
  CursorShape cursorShape_ = CursorShape::Normal;
  EdgeObserver edgeObserver_;
};

// The intersection of two rectangles (empty when they do not meet).
Rect intersect(const Rect& a, const Rect& b);
inline Rect clipToScreen(const Rect& rect) { return intersect(rect, Screen::kFull); }

// Saves a region when made and restores it when the scope ends.
class ScreenRegionGuard {
 public:
  ScreenRegionGuard(Screen& screen, const Rect& rect) : screen_(screen), saved_(screen.save(rect)) {}
  ~ScreenRegionGuard() { screen_.restore(saved_); }
  ScreenRegionGuard(const ScreenRegionGuard&) = delete;
  ScreenRegionGuard& operator=(const ScreenRegionGuard&) = delete;

 private:
  Screen& screen_;
  SavedRegion saved_;
};

// Puts back the cursor's position and shape when the scope ends.
class CursorGuard {
 public:
  explicit CursorGuard(Screen& screen)
      : screen_(screen), row_(screen.cursorRow()), col_(screen.cursorCol()), shape_(screen.cursorShape()) {}
  ~CursorGuard() {
    screen_.setCursor(row_, col_);
    screen_.setCursorShape(shape_);
  }
  CursorGuard(const CursorGuard&) = delete;
  CursorGuard& operator=(const CursorGuard&) = delete;

 private:
  Screen& screen_;
  int row_;
  int col_;
  CursorShape shape_;
};

}  // namespace gm::console
