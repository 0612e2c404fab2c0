// The browse grid (TBROWSE): rows of a BrowseSource in columns with
// headings, optional footings, a column separator and heading and footing
// separator lines, the current row highlighted, columns panned left and
// right with the leading `frozen` ones kept in place, and a colour per row
// from a callback.
//
// The grid draws relative to the current row of the source: stabilize()
// steps the source back to the top row, paints the page and steps forward
// again, so the source's cursor is the grid's current row between calls.
// Cell texts come from column callbacks called with the source on that row.
//
// Moves only change positions; stabilize() draws. applyKey() maps the
// standard keys (arrows, PgUp/PgDn, Ctrl+PgUp/PgDn, Home/End, Ctrl+arrows
// to pan, Ctrl+Home/End, mouse wheel). The source must outlive the grid.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console/browse_source.h"
#include "platform/console/color.h"
#include "platform/console/screen.h"

namespace gm::console {

class Window;

struct BrowseColumn {
  std::string heading;                // PL852
  std::function<std::string()> cell;  // the text of the current row
  int width = 0;                      // 0: the heading's or the first cell's width
  std::string footing;
};

struct RowColors {
  Attr normal;
  Attr current;
};

class Browse {
 public:
  // `area` is in the coordinates of the window it will be drawn in.
  Browse(const Rect& area, BrowseSource& source) : area_(area), source_(source) {}

  void addColumn(BrowseColumn column) { columns_.push_back(std::move(column)); }
  // Between columns (default "│").
  void setColumnSeparator(std::string separator) { columnSep_ = std::move(separator); }
  // Lines under the headings and above the footings: a fill character and a
  // junction drawn under column separators ("" for no line).
  void setHeadingSeparator(std::string line) { headingSep_ = std::move(line); }
  void setFootingSeparator(std::string line) { footingSep_ = std::move(line); }
  void setFrozen(int columns) { frozen_ = columns; }
  // Colours of a row, asked with the source on that row; the default is
  // the standard and enhanced colours.
  void setRowColors(std::function<RowColors()> colors) { rowColors_ = std::move(colors); }

  void up();
  void down();
  void pageUp();
  void pageDown();
  void goTop();
  void goBottom();
  void left();
  void right();
  void home();
  void end();
  void panLeft();
  void panRight();
  void panHome();
  void panEnd();
  // Applies a standard key; false when the key is not one.
  bool applyKey(int key);

  // Paints headings, rows and footings.
  void stabilize(const Window& window, const ColorSpec& colors);

  int rowPos() const { return rowPos_; }      // 1-based screen row of the current row
  int colPos() const { return colPos_ + 1; }  // 1-based current column
  int leftColumn() const { return leftCol_ + 1; }
  bool hitTop() const { return hitTop_; }
  bool hitBottom() const { return hitBottom_; }
  int dataRows() const;

 private:
  bool hasHeadings() const;
  bool hasFootings() const;
  std::vector<int> visibleColumns() const;
  void fitWidths();
  void keepCurrentColumnVisible();
  void drawLine(const Window& window, int row, const std::vector<int>& shown, const std::string& line, Attr attr) const;
  void drawTexts(const Window& window, int row, const std::vector<int>& shown,
                 const std::function<std::string(const BrowseColumn&)>& text, Attr cellAttr, Attr sepAttr) const;
  void clearHits() { hitTop_ = hitBottom_ = false; }

  Rect area_;
  BrowseSource& source_;
  std::vector<BrowseColumn> columns_;
  std::string columnSep_ = "\xB3";
  std::string headingSep_ = "\xC4\xC5";
  std::string footingSep_ = "\xC4\xC1";
  int frozen_ = 0;
  std::function<RowColors()> rowColors_;
  int rowPos_ = 1;
  int colPos_ = 0;
  int leftCol_ = 0;
  bool hitTop_ = false;
  bool hitBottom_ = false;
};

}  // namespace gm::console
