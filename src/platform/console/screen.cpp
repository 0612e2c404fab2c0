/*
 * Draws into, copies and reads back a fixed grid of cells. Writing, filling and framing cut their
 * area to the clip and the screen first, because cell and at index the array without a check. Text
 * and frames that pass the screen's edge are also reported to the observer, if one is set, before
 * they are cut.
 */
#include "platform/console/screen.h"

#include <algorithm>
#include <cstdlib>

#include "platform/console/glyphs.h"

namespace gm::console {

Rect intersect(const Rect& a, const Rect& b) {
  // Areas that do not meet give an empty result: rows 0..4 and 10..12 become top 10, bottom 4, and
  // loops over them do nothing.
  return Rect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
              std::min(a.right, b.right)};
}

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::write(int row, int col, std::string_view text, Attr attr, const Rect& clip) {
  if (edgeObserver_) {
    const std::size_t firstShown = text.find_first_not_of(' ');
    const std::size_t lastShown = text.find_last_not_of(' ');
    // Lost blanks do not count: "ab  " at column 78 fills 78 and 79 and is not reported, though
    // its blanks fall outside. Only the screen's edges matter here, not `clip`.
    const bool outside = lastShown != std::string_view::npos &&
                         (row < 0 || row >= kRows || col + static_cast<int>(firstShown) < 0 ||
                          col + static_cast<int>(lastShown) >= kCols);
    if (outside) edgeObserver_(Rect{row, col, row, col + static_cast<int>(lastShown)}, text);
  }
  const Rect r = clipToScreen(clip);
  if (row < r.top || row > r.bottom) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    if (c > r.right) break;
    // Characters left of the clip are skipped one by one, so the rest keep their columns.
    if (c >= r.left) cell(row, c) = Cell{static_cast<unsigned char>(text[i]), attr};
  }
}

void Screen::fill(const Rect& rect, unsigned char ch, Attr attr, const Rect& clip) {
  const Rect r = intersect(rect, clipToScreen(clip));
  for (int row = r.top; row <= r.bottom; ++row)
    for (int col = r.left; col <= r.right; ++col) cell(row, col) = Cell{ch, attr};
}

void Screen::box(const Rect& rect, std::string_view frame, Attr attr, const Rect& clip) {
  if (rect.empty() || frame.size() < 8) return;
  if (edgeObserver_ && clipToScreen(rect) != rect) edgeObserver_(rect, {});
  const Rect limit = clipToScreen(clip);
  auto put = [&](int row, int col, char ch) {
    if (limit.contains(row, col)) cell(row, col) = Cell{static_cast<unsigned char>(ch), attr};
  };
  // The fill covers the inside only; a frame string of 8 leaves those cells as they were.
  if (frame.size() > 8)
    fill(Rect{rect.top + 1, rect.left + 1, rect.bottom - 1, rect.right - 1}, static_cast<unsigned char>(frame[8]), attr,
         limit);
  for (int col = rect.left + 1; col < rect.right; ++col) {
    put(rect.top, col, frame[1]);
    put(rect.bottom, col, frame[5]);
  }
  for (int row = rect.top + 1; row < rect.bottom; ++row) {
    put(row, rect.right, frame[3]);
    put(row, rect.left, frame[7]);
  }
  // The edge loops leave out the corners, which are set here. In a box one row high the bottom
  // corners overwrite the top ones.
  put(rect.top, rect.left, frame[0]);
  put(rect.top, rect.right, frame[2]);
  put(rect.bottom, rect.right, frame[4]);
  put(rect.bottom, rect.left, frame[6]);
}

void Screen::scroll(const Rect& rect, int lines, Attr attr) {
  const Rect r = clipToScreen(rect);
  if (r.empty()) return;
  // A scroll by the full height or more leaves no old row to keep.
  if (lines == 0 || std::abs(lines) >= r.height()) {
    fill(r, ' ', attr);
    return;
  }
  const int width = r.width();
  auto copyRow = [&](int from, int to) {
    std::copy_n(&cell(from, r.left), width, &cell(to, r.left));
  };
  if (lines > 0) {
    // Copying from the top reads each row before it is overwritten. Rows 2..6 scrolled by 2 move
    // 4..6 to 2..4 and blank 5..6.
    for (int row = r.top; row + lines <= r.bottom; ++row) copyRow(row + lines, row);
    fill(Rect{r.bottom - lines + 1, r.left, r.bottom, r.right}, ' ', attr);
  } else {
    // Downwards the copy starts at the bottom for the same reason: by -2, rows 2..4 go to 4..6 and
    // 2..3 are blanked.
    for (int row = r.bottom; row + lines >= r.top; --row) copyRow(row + lines, row);
    fill(Rect{r.top, r.left, r.top - lines - 1, r.right}, ' ', attr);
  }
}

SavedRegion Screen::save(const Rect& rect) const {
  // The clipped rectangle is stored, so restore can write back without clipping.
  SavedRegion saved{clipToScreen(rect), {}};
  if (saved.rect.empty()) return saved;
  saved.cells.reserve(static_cast<std::size_t>(saved.rect.height() * saved.rect.width()));
  for (int row = saved.rect.top; row <= saved.rect.bottom; ++row)
    for (int col = saved.rect.left; col <= saved.rect.right; ++col) saved.cells.push_back(at(row, col));
  return saved;
}

void Screen::restore(const SavedRegion& region) {
  if (region.rect.empty()) return;
  // Relies on save's order, row by row from the left, with one cell for each position of the
  // rectangle.
  auto it = region.cells.begin();
  for (int row = region.rect.top; row <= region.rect.bottom; ++row)
    for (int col = region.rect.left; col <= region.rect.right; ++col) cell(row, col) = *it++;
}

void Screen::setCursor(int row, int col) {
  // A position off the screen moves to the nearest edge: row 30 becomes 24.
  cursorRow_ = std::clamp(row, 0, kRows - 1);
  cursorCol_ = std::clamp(col, 0, kCols - 1);
}

std::string Screen::rowText(int row) const {
  std::string out(kCols, ' ');
  for (int col = 0; col < kCols; ++col) out[col] = static_cast<char>(at(row, col).ch);
  return out;
}

std::string Screen::rowUtf8(int row) const {
  std::string out;
  // A cell may take several bytes, so byte offsets in the result are not columns, unlike in
  // rowText.
  for (int col = 0; col < kCols; ++col) appendGlyphUtf8(out, at(row, col).ch);
  return out;
}

std::string Screen::dump() const {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    out += rowUtf8(row);
    out += '\n';
  }
  return out;
}

}  // namespace gm::console
