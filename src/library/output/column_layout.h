// The column formatter of report lines (OUTLINE, YOUTLINE, XOUTLINE): a
// layout of columns, each a width and an alignment, and the formatting of
// one line of values into it.
//
// Layout as the report code writes it: an array whose elements are numbers
// (n: width n, left-aligned; -n: width n, right-aligned) or pairs {width,
// alignment} (an empty alignment is left, anything else right). Its width
// is the sum of the widths plus one separator between columns.
//
// A cell of width > 0 is the value as text - a number in its own width and
// decimals, a date in the session's date format - left-aligned (its first
// characters, padded right) or right-aligned (without its outer blanks,
// padded left). A right-aligned value too wide for its column is shown
// as a row of "*", never cut to its rightmost characters: an amount must not
// lose its leading digits. A value that is neither text, number nor date
// (NIL) stands for a rule line: the separator repeated to the width.
// Columns of width 0 are left out.
//
// Pure functions; the session's date format is read from the current
// context.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::output {

struct Column {
  int width = 0;
  bool rightAligned = false;
};

// One formatted line: its cells, each padded to its column, and the
// separator that joins them.
struct FormattedLine {
  std::vector<std::string> cells;
  char separator = ' ';

  std::string joined() const;
  std::vector<std::string> trimmedCells() const;
};

class ColumnLayout {
 public:
  ColumnLayout() = default;
  explicit ColumnLayout(std::vector<Column> columns) : columns_(std::move(columns)) {}
  // The layout of an array as described above (other elements: width 0).
  static ColumnLayout fromValue(const xbase::Value& layout);
  // The normalised layout as an array of pairs {width, alignment}, the
  // alignment "" (left) or "R" (right).
  xbase::Value toValue() const;

  const std::vector<Column>& columns() const { return columns_; }
  // Sum of the widths plus one separator per column but the last.
  int width() const;

  // Formats the values (missing ones are NIL); the separator is the first
  // character of `separator`, a blank when it is empty.
  FormattedLine format(const xbase::ValueList& values, std::string_view separator = " ") const;

 private:
  std::vector<Column> columns_;
};

// One cell of a column.
std::string formatCell(const xbase::Value& value, const Column& column, char separator);

// XOUTLINE: each value through its picture, joined with the separator
// (a blank when empty).
std::string formatWithPictures(const xbase::ValueList& pictures, const xbase::ValueList& values,
                               std::string_view separator = " ");

}  // namespace gm::output
