/*
 * Moves a page of rows and columns over a source and paints it. The row moves step the source at
 * once and set rowPos_ to where the bar should land, without knowing how many rows lie above;
 * stabilize() corrects that guess against the source before it draws. Horizontal moves touch only
 * colPos_ and leftCol_, and visibleColumns() derives from them what fits. Column indexes are
 * 0-based inside, while rowPos_ counts from 1. home(), end(), panLeft() and panRight() need at
 * least one column.
 */
#include "platform/console/browse.h"

#include <algorithm>

#include "platform/console/keys.h"
#include "platform/console/window.h"

namespace gm::console {

namespace {

// Cuts or pads to exactly `width`, so columns line up; a negative width counts as 0.
std::string fitted(std::string text, int width) {
  text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return text;
}

}  // namespace

bool Browse::hasHeadings() const {
  return std::any_of(columns_.begin(), columns_.end(), [](const BrowseColumn& c) { return !c.heading.empty(); });
}

bool Browse::hasFootings() const {
  return std::any_of(columns_.begin(), columns_.end(), [](const BrowseColumn& c) { return !c.footing.empty(); });
}

// Height 10 with headings, their separator line and no footings leaves 8. The floor of 1 makes a
// page move always ask for at least one row.
int Browse::dataRows() const {
  int rows = area_.height();
  if (hasHeadings()) rows -= headingSep_.empty() ? 1 : 2;
  if (hasFootings()) rows -= footingSep_.empty() ? 1 : 2;
  return std::max(rows, 1);
}

// Widths 8, 8, 8 with a one-character separator in an area of 20: 8, then 17, then 26 is too much,
// so two columns show.
std::vector<int> Browse::visibleColumns() const {
  std::vector<int> shown;
  int used = 0;
  const int sep = static_cast<int>(columnSep_.size());
  auto fits = [&](int i) {
    const int need = columns_[i].width + (shown.empty() ? 0 : sep);
    // The first column is taken whatever its width, so one wider than the area still shows.
    if (!shown.empty() && used + need > area_.width()) return false;
    used += need;
    shown.push_back(i);
    return true;
  };
  const int count = static_cast<int>(columns_.size());
  for (int i = 0; i < std::min(frozen_, count); ++i) fits(i);
  // Starting at frozen_ or later keeps a frozen column from being listed twice, and stopping at
  // the first misfit keeps the scrolled columns contiguous.
  for (int i = std::max(leftCol_, frozen_); i < count; ++i)
    if (!fits(i)) break;
  return shown;
}

void Browse::fitWidths() {
  // The measured width is stored, so a column is sized from the row the source is on at that
  // moment and longer cells met later are cut. A width that comes out as 0 is measured again next
  // time.
  for (BrowseColumn& c : columns_)
    if (c.width <= 0) c.width = std::max<int>(static_cast<int>(c.heading.size()), c.cell ? static_cast<int>(c.cell().size()) : 0);
}

// Scrolls no further than needed. To the left it jumps straight to the current column; to the
// right it steps until the column fits, and ends at the latest when that column is the first
// scrolled one. Frozen columns need no scrolling.
void Browse::keepCurrentColumnVisible() {
  if (colPos_ < frozen_) return;
  if (colPos_ < leftCol_) leftCol_ = colPos_;
  while (leftCol_ < colPos_) {
    const auto shown = visibleColumns();
    if (std::find(shown.begin(), shown.end(), colPos_) != shown.end()) break;
    ++leftCol_;
  }
}

void Browse::up() {
  clearHits();
  if (source_.skip(-1) == 0)
    hitTop_ = true;
  else
    rowPos_ = std::max(rowPos_ - 1, 1);
}

void Browse::down() {
  clearHits();
  if (source_.skip(1) == 0)
    hitBottom_ = true;
  else
    rowPos_ = std::min(rowPos_ + 1, dataRows());
}

// The bar keeps its screen row while the source moves a full page. A shorter move means the first
// row was reached, so the bar goes to row 1; the hit flag is set only when nothing moved.
void Browse::pageUp() {
  clearHits();
  const long moved = -source_.skip(-dataRows());
  if (moved == 0) hitTop_ = true;
  if (moved < dataRows()) rowPos_ = 1;
}

void Browse::pageDown() {
  clearHits();
  const long moved = source_.skip(dataRows());
  if (moved == 0) hitBottom_ = true;
  if (moved < dataRows()) rowPos_ = dataRows();
}

void Browse::goTop() {
  clearHits();
  source_.goTop();
  rowPos_ = 1;
}

void Browse::goBottom() {
  clearHits();
  source_.goBottom();
  // Assumes a full page; stabilize() lowers rowPos_ when the source has fewer rows.
  rowPos_ = dataRows();
}

void Browse::left() {
  if (colPos_ > 0) --colPos_;
  keepCurrentColumnVisible();
}

void Browse::right() {
  if (colPos_ + 1 < static_cast<int>(columns_.size())) ++colPos_;
  keepCurrentColumnVisible();
}

// Picks among the columns already on screen and does not scroll; panHome() and panEnd() reach the
// outer columns.
void Browse::home() { colPos_ = visibleColumns().front(); }
void Browse::end() { colPos_ = visibleColumns().back(); }

void Browse::panLeft() {
  if (leftCol_ > frozen_) --leftCol_;
  const auto shown = visibleColumns();
  // Panning left can push the current column off the right edge; the last one shown takes over.
  if (std::find(shown.begin(), shown.end(), colPos_) == shown.end()) colPos_ = shown.back();
}

void Browse::panRight() {
  const auto shown = visibleColumns();
  if (shown.back() + 1 < static_cast<int>(columns_.size())) ++leftCol_;
  const auto now = visibleColumns();
  // When the current column leaves the screen, the first one after the frozen columns takes over,
  // or the last one shown if only frozen ones fit.
  if (std::find(now.begin(), now.end(), colPos_) == now.end()) colPos_ = now[std::min<std::size_t>(frozen_, now.size() - 1)];
}

void Browse::panHome() {
  leftCol_ = frozen_;
  colPos_ = 0;
}

void Browse::panEnd() {
  colPos_ = static_cast<int>(columns_.size()) - 1;
  keepCurrentColumnVisible();
}

bool Browse::applyKey(int code) {
  switch (code) {
    case key::Up: case key::WheelForward: up(); break;
    case key::Down: case key::WheelBackward: down(); break;
    case key::PgUp: pageUp(); break;
    case key::PgDn: pageDown(); break;
    case key::CtrlPgUp: goTop(); break;
    case key::CtrlPgDn: goBottom(); break;
    case key::Left: left(); break;
    case key::Right: right(); break;
    case key::Home: home(); break;
    case key::End: end(); break;
    case key::CtrlLeft: panLeft(); break;
    case key::CtrlRight: panRight(); break;
    case key::CtrlHome: panHome(); break;
    case key::CtrlEnd: panEnd(); break;
    default: return false;
  }
  // A move stopped at either end still counts as applied; hitTop() and hitBottom() report it.
  return true;
}

void Browse::drawTexts(const Window& window, int row, const std::vector<int>& shown,
                       const std::function<std::string(const BrowseColumn&)>& text, Attr cellAttr, Attr sepAttr) const {
  int col = area_.left;
  std::string line;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (k > 0) {
      window.write(row, col, columnSep_, sepAttr);
      col += static_cast<int>(columnSep_.size());
    }
    const BrowseColumn& c = columns_[shown[k]];
    window.write(row, col, fitted(text(c), c.width), cellAttr);
    col += c.width;
  }
  if (col <= area_.right) window.fill(Rect{row, col, row, area_.right}, ' ', sepAttr);
}

// line[0] fills the row and line[1], if given, marks the separators, so `line` must not be empty.
// The column walk has to match drawTexts() for the junctions to meet the separators.
void Browse::drawLine(const Window& window, int row, const std::vector<int>& shown, const std::string& line,
                      Attr attr) const {
  window.fill(Rect{row, area_.left, row, area_.right}, static_cast<unsigned char>(line[0]), attr);
  if (line.size() < 2) return;
  int col = area_.left;
  for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
    col += columns_[shown[k]].width;
    for (std::size_t i = 0; i < columnSep_.size(); ++i)
      window.write(row, col + static_cast<int>(i), std::string(1, line[1]), attr);
    col += static_cast<int>(columnSep_.size());
  }
}

void Browse::stabilize(const Window& window, const ColorSpec& colors) {
  // Widths come first, since both the scrolling and the choice of visible columns depend on them.
  fitWidths();
  keepCurrentColumnVisible();
  const auto shown = visibleColumns();
  const Attr standard = colors.standard;
  int row = area_.top;
  if (hasHeadings()) {
    drawTexts(window, row++, shown, [](const BrowseColumn& c) { return c.heading; }, standard, standard);
    if (!headingSep_.empty()) drawLine(window, row++, shown, headingSep_, standard);
  }
  const int rows = dataRows();
  // Step back to the top row; fewer rows above move the current row up.
  const long above = -source_.skip(-(rowPos_ - 1));
  // With rowPos_ 5 but only 2 rows above, the bar moves to row 3. The source now stands on the top
  // row of the page.
  rowPos_ = static_cast<int>(above) + 1;
  int drawn = 0;
  for (int i = 0; i < rows; ++i) {
    // The top row is already under the cursor, so only later rows step the source; a failed step
    // leaves it on the last row drawn.
    const bool present = !source_.empty() && (i == 0 || source_.skip(1) == 1);
    if (!present) {
      window.fill(Rect{row + i, area_.left, row + rows - 1, area_.right}, ' ', standard);
      break;
    }
    drawn = i;
    const RowColors rc = rowColors_ ? rowColors_() : RowColors{colors.standard, colors.enhanced};
    const Attr attr = i == rowPos_ - 1 ? rc.current : rc.normal;
    drawTexts(window, row + i, shown, [](const BrowseColumn& c) { return c.cell ? c.cell() : std::string(); }, attr, rc.normal);
  }
  // Returns the source to the current row: with rowPos_ 3 and the last row drawn at offset 7, it
  // skips 2 - 7 = -5. Without this, each repaint would shift the current row.
  source_.skip(rowPos_ - 1 - drawn);
  // Footings stay below the full data area even when the rows end early.
  row += rows;
  if (hasFootings()) {
    if (!footingSep_.empty()) drawLine(window, row++, shown, footingSep_, standard);
    drawTexts(window, row, shown, [](const BrowseColumn& c) { return c.footing; }, standard, standard);
  }
}

}  // namespace gm::console
