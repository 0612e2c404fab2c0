/*
 * Lays a list of values out as one line of fixed-width columns. A layout enters as an array, which
 * fromValue() reduces to widths and alignment flags; format() then pairs columns with values by
 * index and sends each pair through formatCell(). The resulting FormattedLine keeps its cells
 * apart, so a caller can join them or take them trimmed. formatWithPictures() uses no layout: each
 * value's picture shapes its text.
 */
#include "library/output/column_layout.h"

#include <cmath>
#include <optional>

#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/picture.h"

namespace gm::output {
namespace {

using xbase::Value;

// The result is a view into the argument and must not outlive it; a text of blanks only gives an
// empty view.
std::string_view withoutLeadingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// The value as the text of a cell; none for a rule line.
std::optional<std::string> cellText(const Value& value) {
  if (value.isText()) return value.str();
  if (value.isNumber()) return xbase::formatNumber(value.number());
  if (value.isDate()) return xbase::formatDate(value.date(), xbase::context().settings.dateFormat);
  return std::nullopt;
}

// -12 gives width 12, right-aligned; {10, " "} gives width 10, left-aligned, as an alignment of
// blanks counts as empty. In a pair the sign of the width is dropped and only the second element
// decides.
Column columnOf(const Value& element) {
  if (element.isNumber()) {
    const int n = static_cast<int>(element.num());
    return Column{std::abs(n), n < 0};
  }
  if (element.isArray() && !element.array().empty() && element.array()[0].isNumber()) {
    const xbase::ValueList& pair = element.array();
    const Value alignment = pair.size() > 1 ? pair[1] : Value();
    const bool right = !(alignment.isNil() || (alignment.isText() && withoutTrailingBlanks(alignment.str()).empty()));
    return Column{std::abs(static_cast<int>(pair[0].num())), right};
  }
  return Column{};
}

}  // namespace

std::string FormattedLine::joined() const {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += separator;
    line += cells[i];
  }
  return line;
}

std::vector<std::string> FormattedLine::trimmedCells() const {
  std::vector<std::string> trimmed;
  trimmed.reserve(cells.size());
  for (const std::string& cell : cells) trimmed.emplace_back(withoutTrailingBlanks(withoutLeadingBlanks(cell)));
  return trimmed;
}

ColumnLayout ColumnLayout::fromValue(const Value& layout) {
  std::vector<Column> columns;
  if (layout.isArray()) {
    for (const Value& element : layout.array()) columns.push_back(columnOf(element));
  }
  return ColumnLayout(std::move(columns));
}

Value ColumnLayout::toValue() const {
  xbase::ValueList pairs;
  for (const Column& column : columns_) {
    pairs.push_back(Value::makeArray({Value(column.width), Value(column.rightAligned ? "R" : "")}));
  }
  return Value::makeArray(std::move(pairs));
}

// Widths 10, 5 and 8 give 23 + 2 = 25; an empty layout is answered apart, as the sum would end at
// -1.
int ColumnLayout::width() const {
  int total = 0;
  for (const Column& column : columns_) total += column.width;
  return columns_.empty() ? 0 : total + static_cast<int>(columns_.size()) - 1;
}

std::string formatCell(const Value& value, const Column& column, char separator) {
  // The width must not be negative, since the unsigned cast would make it huge; format() skips
  // such columns before calling.
  const auto width = static_cast<std::size_t>(column.width);
  const std::optional<std::string> text = cellText(value);
  if (!text) return std::string(width, separator);
  if (!column.rightAligned) {
    std::string cell = text->substr(0, width);
    cell.resize(width, ' ');
    return cell;
  }
  // Outer blanks go before the sizes are compared: " 12.50" fits a width of 5, while "123.50"
  // becomes "*****".
  const std::string_view significant = withoutTrailingBlanks(withoutLeadingBlanks(*text));
  if (significant.size() > width) return std::string(width, '*');
  return std::string(width - significant.size(), ' ') + std::string(significant);
}

FormattedLine ColumnLayout::format(const xbase::ValueList& values, std::string_view separator) const {
  FormattedLine line;
  line.separator = separator.empty() ? ' ' : separator.front();
  // A column of width 0 prints nothing but still uses up the value at its index. Values beyond the
  // last column are ignored.
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].width <= 0) continue;
    line.cells.push_back(formatCell(i < values.size() ? values[i] : Value(), columns_[i], line.separator));
  }
  return line;
}

std::string formatWithPictures(const xbase::ValueList& pictures, const xbase::ValueList& values,
                               std::string_view separator) {
  const char joint = separator.empty() ? ' ' : separator.front();
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) line += joint;
    const std::string picture = i < pictures.size() && pictures[i].isText() ? pictures[i].str() : std::string();
    // When transform() gives no result the place stays empty, but its separator is kept.
    line += xbase::transform(values[i], picture).value_or(std::string());
  }
  return line;
}

}  // namespace gm::output
