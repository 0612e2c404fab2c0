// What the layout hooks of the document reports share: the pictures of the
// output (screen or print), amounts through them (empty when values are
// hidden), lines written at the driver's line counter LW through the output
// path, the page header (standard header, filter description, column
// titles and a rule), the warehouse heading, and the preview's header with
// its "Waluta: " note and bottom totals.
//
// Called from layout hooks while a report runs; reads the session's
// pictures, widths and report values. One thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "library/output/column_layout.h"
#include "platform/xbase/value.h"

namespace gm::reports {

struct ReportPictures {
  std::string quantity, value, price;
  int quantityWidth = 13, valueWidth = 14, priceWidth = 14;

  // The screen pictures (MEMIL, MEMWAR, MEMGR) or the print ones (MEMIL1,
  // MEMWAR1, MEMGR1) with their widths.
  static ReportPictures forOutput(bool screen);
  static ReportPictures current();  // by T
};

// The number through the picture, padded or cut to the width on the left.
std::string pictured(double number, const std::string& picture, int width);
// An amount cell: empty (blanks) when values are hidden.
xbase::Value valueCell(double number, const ReportPictures& pictures, bool hidden);
xbase::Value quantityCell(double number, const ReportPictures& pictures);
xbase::Value text(std::string_view text);

// A line at LW; LW advances.
void printLine(std::string_view line);
void printColumns(const output::ColumnLayout& layout, const xbase::ValueList& values);
// A line of `count` characters from column `from` (the rest blank).
void printRule(char character, int from, int count);

// The page header: the standard header at WYDLEN with the titles, the
// filter description, the column title lines and a line of "=".
void printPageHeader(const std::array<std::string, 3>& titles, const std::vector<std::string>& columnTitles);

// The warehouse heading: `word` and a blank (unless the word is empty),
// the code and, with warehouse names on, the name; at most 60 characters,
// then " - ciag dalszy" when `continued`.
std::string warehouseHeading(std::string_view word, std::string_view code, bool continued);
// The word for a warehouse in the headings (MEMKMNAZ).
std::string warehouseWord();

// The preview: frame title, "Waluta: " at row 3, the column titles from row
// 4 and, unless values are hidden, the bottom text.
// The warehouse's name from the warehouses table (MEMJO on), else empty.
std::string warehouseName(std::string_view code);

// The report currency's short name while the currency table is open, else
// its code (no table is opened for it, so a missing one says nothing).
std::string currencyOfReport();

// The columns of a preview's row inside its frame (1 to 78).
inline constexpr int kPreviewWidth = 78;

// The preview's frame, the report currency at row 3 (unless the report
// shows no money of its own), the column titles from row 4 and the bottom
// line, each cut at the frame (as every row of the preview is).
void drawScreenHeader(std::string_view title, const std::vector<std::string>& columnTitles, std::string_view bottom,
                      bool currencyShown = true);
void drawScreenLine(int row, std::string_view line);

// The unit word of the titles: "Magazynowe" or "Sklepowe".
std::string unitWord();

}  // namespace gm::reports
