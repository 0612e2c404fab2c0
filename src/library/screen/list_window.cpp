/*
 * Reads the column, title and search descriptions of xBase programs, works out a window for them
 * and shows a browse grid in it. ListScreen gets the inside rectangle first, then opens a
 * ListWindow, which writes the titles and finds the rows left over, and only then sets its grid
 * into those rows, so the order of its members matters. After that paintRows shows the records and
 * draw adds the marks, search text and message. Clicks are mapped back with the same row
 * arithmetic that draw uses, so the two must change together.
 */
#include "library/screen/list_window.h"

#include <algorithm>
#include <cmath>

#include "library/screen/colour_roles.h"
#include "library/screen/kit_support.h"
#include "library/screen/messages.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

using xbase::Value;

// Empty parts are kept: "A;;B" gives three lines and "A;" gives two, while an empty text gives
// none.
std::vector<std::string> splitLines(const Value& text) {
  std::vector<std::string> lines;
  if (!text.isText() || text.str().empty()) return lines;
  std::string_view rest = text.str();
  while (true) {
    const auto at = rest.find(';');
    lines.emplace_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  return lines;
}

// The column of an alignment for a line of a width in a row of another.
int alignedColumn(Alignment alignment, int width, int lineWidth) {
  switch (alignment) {
    case Alignment::Right: return std::max(width - lineWidth, 0);
    case Alignment::Left: return 0;
    case Alignment::Centred: break;
  }
  // A line wider than the row starts at column 0 instead of a negative column.
  return std::max((width - lineWidth) / 2, 0);
}

}  // namespace

std::vector<ListColumn> listColumns(const Value& columns) {
  std::vector<ListColumn> list;
  if (!columns.isArray()) return list;
  for (const Value& column : columns.array()) {
    // Malformed columns are left out, so later ones move up a place and column numbers count only
    // those kept.
    if (!column.isArray() || column.array().size() < 2) continue;
    const xbase::ValueList& parts = column.array();
    ListColumn c;
    c.heading = std::string(parts[0].strOr(""));
    c.expression = parts[1];
    if (parts.size() > 2) c.picture = std::string(parts[2].strOr(""));
    if (parts.size() > 3) c.frozen = parts[3].logicalOr(false);
    if (parts.size() > 5) c.width = static_cast<int>(parts[5].numOr(0));
    list.push_back(std::move(c));
  }
  return list;
}

ListTitles listTitles(const Value& titles) {
  ListTitles result;
  if (titles.isText()) {
    result.title = titles.str();
  } else if (titles.isArray()) {
    const xbase::ValueList& parts = titles.array();
    if (!parts.empty()) result.title = std::string(parts[0].strOr(""));
    if (parts.size() > 1) result.header = splitLines(parts[1]);
    if (parts.size() > 2) result.footer = splitLines(parts[2]);
  }
  return result;
}

SearchSpec searchSpec(const Value& spec) {
  SearchSpec result;
  if (!spec.isArray()) return result;
  const xbase::ValueList& parts = spec.array();
  if (!parts.empty()) result.prefix = std::string(parts[0].strOr(""));
  // Kept as a Value because it may be a text or a logical.
  if (parts.size() > 1) result.start = parts[1];
  if (parts.size() > 2) result.column = static_cast<int>(parts[2].numOr(0));
  if (parts.size() > 3) result.scopePrefix = parts[3];
  return result;
}

int columnWidth(const std::string& heading, const Value& value, const std::string& picture) {
  int width = 0;
  // A logical counts as 1 whatever its picture. If transform gives nothing the width stays 0 and
  // the heading decides.
  if (value.isLogical()) width = 1;
  else if (const std::optional<std::string> shown = xbase::transform(value, picture)) width = static_cast<int>(shown->size());
  return std::max(static_cast<int>(heading.size()), width);
}

int titleRows(const ListTitles& titles) {
  // The title's row is counted even when the title is empty, matching ListWindow, which starts the
  // header at row 1.
  return 1 + static_cast<int>(titles.header.size()) + static_cast<int>(titles.footer.size());
}

console::Rect centredListRect(const std::vector<ListColumn>& columns, int rows, int extraWidth, int& width, bool& cut,
                              int titles) {
  int wanted = extraWidth;
  // Each column also needs a separator: widths 20, 30 and 40 want 21 + 31 + 41 = 93, over the
  // limit of 78, so cut is set and the width becomes 78.
  for (const ListColumn& column : columns) wanted += column.width + 1;
  cut = wanted > kListMaxWidth;
  width = std::clamp(wanted, 10, kListMaxWidth);
  rows = std::clamp(rows, 1, kListMaxRows);
  const int height = titles + 2 + rows + 1;  // the headings and their line, the rows, the search row
  // Ten rows with one title row make a height of 14; (18 - 10) / 2 + 3 puts the top at 7, within
  // the limit of 24 - 14 = 10, and the bottom at 20.
  const int top = std::clamp(static_cast<int>(std::lround((18.0 - rows) / 2)) + 3, 1, std::max(24 - height, 1));
  const int left = (console::Screen::kCols - width) / 2;
  // The bottom stops at row 23, so long titles take rows from the list instead of running further
  // down.
  return console::Rect{top, left, std::min(top + height - 1, 23), left + width - 1};
}

ListWindow::ListWindow(console::Console& console, const console::Rect& inside, const ListTitles& titles,
                       Alignment alignment, bool cut)
    : overlay_(console, inside, roleAttr(role::Message), console::Overlay::Options{true, {}}) {
  console.colors() = roleColours(role::Message);
  const console::Window w = overlay_.window();
  const console::Attr attr = roleAttr(role::Message);
  const int width = w.width();
  const std::string title(trimmed(titles.title));
  w.write(0, alignedColumn(Alignment::Centred, width, static_cast<int>(title.size())), title, attr);
  int row = 1;
  for (const std::string& line : titles.header) w.write(row++, alignedColumn(alignment, width, static_cast<int>(line.size())), line, attr);
  // Footer lines are written upwards from the last one, so they read in order and the row left
  // above them becomes the search row.
  int bottom = w.height() - 1;
  for (auto it = titles.footer.rbegin(); it != titles.footer.rend(); ++it)
    w.write(bottom--, alignedColumn(alignment, width, static_cast<int>(it->size())), *it, attr);
  searchRow_ = bottom;
  // The list keeps at least one row even when the titles take up the window.
  listArea_ = console::Rect{row, 0, std::max(bottom - 1, row), width - 1};
  if (cut) console.screen().write(inside.bottom + 1, inside.right - 2, ">>", attr);
}

namespace {

console::Rect listFrame(const ListScreen::Layout& layout, bool& cut) {
  cut = false;
  // The caller's rectangle is the frame itself, so it shrinks by one on each side; centredListRect
  // already gives the inside. Only the centred case can set cut.
  if (layout.rect) return console::Rect{layout.rect->top + 1, layout.rect->left + 1, layout.rect->bottom - 1,
                                        layout.rect->right - 1};
  int width = 0;
  return centredListRect(layout.columns, layout.rows, 0, width, cut, titleRows(layout.titles));
}

}  // namespace

ListScreen::ListScreen(console::Console& console, const Layout& layout, console::BrowseSource& source, CellText cell)
    : console_(console),
      window_([&]() -> ListWindow {
        // The lambda makes listFrame set cut before the constructor reads it; within a single
        // argument list that order would not be guaranteed.
        bool cut = false;
        const console::Rect frame = listFrame(layout, cut);
        return ListWindow(console, frame, layout.titles, layout.alignment, cut);
      }()),
      grid_(window_.listArea(), source),
      markUp_(layout.markUp),
      markDown_(layout.markDown) {
  // Counting stops at the first column that is not frozen, so a frozen one further right scrolls
  // with the rest.
  int frozen = 0;
  while (frozen < static_cast<int>(layout.columns.size()) && layout.columns[static_cast<std::size_t>(frozen)].frozen)
    ++frozen;
  grid_.setFrozen(frozen);
  // The cell function and the index are captured by copy, because the grid calls them after this
  // loop has ended.
  for (std::size_t i = 0; i < layout.columns.size(); ++i)
    grid_.addColumn({layout.columns[i].heading, [cell, i] { return cell(i); }, layout.columns[i].width, {}});
  // The search column is 1-based: 3 takes two steps right from the first column, while 0 and 1
  // take none.
  for (int c = 1; c < layout.searchColumn; ++c) grid_.right();
}

void ListScreen::paintRows() { grid_.stabilize(window_.window(), console_.colors()); }

void ListScreen::draw(bool moreAbove, bool moreBelow, const std::string& typed, bool notFound,
                      std::string_view notFoundText) {
  const console::Window w = window_.window();
  const console::Attr attr = roleAttr(role::Message);
  const console::Rect area = w.area();
  // The 2 skips the headings and their line: with area.top 5 and listArea().top 1 the first record
  // is on row 8, and ten data rows end on row 17.
  const int firstRow = area.top + window_.listArea().top + 2;
  const int lastRow = firstRow + grid_.dataRows() - 1;
  // Without records beyond the edge, the other character overwrites a mark left by an earlier
  // paint.
  console_.screen().write(firstRow, area.right + 1, std::string(1, moreAbove ? markUp_ : '\xBA'), attr);
  console_.screen().write(lastRow, area.right + 1, std::string(1, moreBelow ? markDown_ : '\xBA'), attr);
  const int searchRow = window_.searchRow();
  w.fill(console::Rect{searchRow, 0, searchRow, w.width() - 1}, ' ', attr);
  if (!typed.empty()) w.write(searchRow, 1, typed, roleAttr(role::Input));
  // The old message must go before the row is saved again, or the saved copy would hold that
  // message and bring it back later.
  if (bottomRow_) console_.screen().restore(*bottomRow_);
  bottomRow_.reset();
  if (!notFound) return;
  const console::Rect bottom{console::Screen::kRows - 1, 0, console::Screen::kRows - 1, console::Screen::kCols - 1};
  bottomRow_ = console_.screen().save(bottom);
  const console::CursorGuard cursor(console_.screen());
  comment(console_, notFoundText);
}

bool ListScreen::click(int row, int col, int& markStep) {
  const console::Rect area = window_.window().area();
  const int firstRow = area.top + window_.listArea().top + 2;
  const int lastRow = firstRow + grid_.dataRows() - 1;
  markStep = 0;
  // The marks sit one column outside the area. The result is false for them, so the caller has to
  // look at markStep as well.
  if (col == area.right + 1 && (row == firstRow || row == lastRow)) {
    markStep = row == firstRow ? -1 : 1;
    return false;
  }
  const int dataRow = row - firstRow + 1;
  if (dataRow < 1 || dataRow > grid_.dataRows() || col < area.left || col > area.right) return false;
  // Steps one record at a time until the bar reaches the clicked row. In a list shorter than its
  // window hitBottom ends the loop, so a click on a blank row settles on the last record and still
  // returns true.
  while (grid_.rowPos() < dataRow) {
    grid_.down();
    if (grid_.hitBottom()) break;
  }
  while (grid_.rowPos() > dataRow) {
    grid_.up();
    if (grid_.hitTop()) break;
  }
  return true;
}

}  // namespace gm::screen
