// What the list windows of ARVOBROWSE, ARVOABROWSE and MYLISTCHOOSE share:
// their columns ({heading, expression, picture, frozen, -, width}), their
// titles (a title, or {title, header, footer} with ";" line breaks), the
// search arguments ({search prefix, start value, search column, scope
// prefix}) and the window they open (PREPRED): centred for the columns when
// the caller gives no rectangle - as wide as the columns and a separator
// each, at most 78 (">>" on its lower edge when columns were cut), as high
// as the rows it shows (at most 18) with the title, header and footer -,
// modal, in the message colour C_K, the title centred on its first row,
// header lines under it and footer lines at its bottom by the alignment.
//
// Needs the console; one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/screen/dialog_window.h"
#include "platform/console/browse.h"
#include "platform/console/console.h"
#include "platform/console/overlay.h"
#include "platform/xbase/expression.h"

namespace gm::screen {

inline constexpr int kListMaxWidth = 78;
// The characters the incremental search of the lists takes: the blank and
// every PL852 letter.
inline constexpr int kFirstSearchCharacter = 32;
inline constexpr int kLastSearchCharacter = 228;
inline constexpr int kListMaxRows = 25 - 7;

struct ListColumn {
  std::string heading;
  xbase::Value expression;  // expression text (tables), element number or block (arrays)
  std::string picture;
  bool frozen = false;
  int width = 0;            // 0: BROW_DLUGOSC's width
};

struct ListTitles {
  std::string title;
  std::vector<std::string> header;
  std::vector<std::string> footer;
};

struct SearchSpec {
  std::string prefix;          // put before the typed text
  xbase::Value start;          // text to seek first, or .T. for the last record
  int column = 0;              // 1-based search column; 0: no incremental search
  xbase::Value scopePrefix;    // text or a block giving it
};

// What every list window is given.
struct ListOptions {
  std::optional<console::Rect> rect;  // the window's frame; none: centred for the columns
  std::vector<ListColumn> columns;
  SearchSpec search;
  ListTitles titles;
  Alignment alignment = Alignment::Centred;
};

std::vector<ListColumn> listColumns(const xbase::Value& columns);
ListTitles listTitles(const xbase::Value& titles);
SearchSpec searchSpec(const xbase::Value& spec);

// BROW_DLUGOSC: the larger of the heading's length and the width of the
// value shown through the picture (1 for a logical).
int columnWidth(const std::string& heading, const xbase::Value& value, const std::string& picture);

// UST_WSP: the centred window of the columns for `rows` rows; `width`
// receives the width, `cut` whether columns did not fit.
console::Rect centredListRect(const std::vector<ListColumn>& columns, int rows, int extraWidth, int& width, bool& cut,
                              int titleRows);

// The open list window: the inside rectangle, the rows left for the list
// between the titles, and the row below the list for the search text.
class ListWindow {
 public:
  ListWindow(console::Console& console, const console::Rect& inside, const ListTitles& titles, Alignment alignment,
             bool cut);
  console::Window window() const { return overlay_.window(); }
  // The list's rows in the window's coordinates.
  const console::Rect& listArea() const { return listArea_; }
  int searchRow() const { return searchRow_; }

 private:
  console::Overlay overlay_;
  console::Rect listArea_;
  int searchRow_ = 0;
};

// The rows the titles take in a window: the title, the header lines and
// the footer lines.
int titleRows(const ListTitles& titles);

// A list window with its browse grid over a source: the columns (the
// leading frozen ones kept in place), the current column at the search
// column, the marks of records above and below on its right edge and the
// search text on its search row.
class ListScreen {
 public:
  struct Layout {
    std::optional<console::Rect> rect;  // the frame; none: centred
    std::vector<ListColumn> columns;    // widths filled in
    ListTitles titles;
    Alignment alignment = Alignment::Centred;
    int rows = 1;                       // rows to show when centred
    int searchColumn = 0;
    char markUp = static_cast<char>(0xAE);
    char markDown = static_cast<char>(0xAF);
  };
  using CellText = std::function<std::string(std::size_t column)>;

  ListScreen(console::Console& console, const Layout& layout, console::BrowseSource& source, CellText cell);

  console::Browse& grid() { return grid_; }
  // The window's area within its frame, in screen coordinates.
  console::Rect inside() const { return window_.window().area(); }
  // Paints the rows (the grid settles its current row first).
  void paintRows();
  // Paints the marks and the search row with the text typed; with
  // `notFound` the message is shown on the bottom row of the screen until
  // the next paint.
  void draw(bool moreAbove, bool moreBelow, const std::string& typed, bool notFound, std::string_view notFoundText);
  // A primary click: -1/+1 on the up/down mark, 0 elsewhere; the row of the
  // list clicked is made current. True when the click fell on the list.
  bool click(int row, int col, int& markStep);

 private:
  console::Console& console_;
  ListWindow window_;
  console::Browse grid_;
  char markUp_, markDown_;
  std::optional<console::SavedRegion> bottomRow_;  // under a "not found" message
};

}  // namespace gm::screen
