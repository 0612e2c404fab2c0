#include "library/screen/combo_sources.h"

#include <algorithm>

#include "library/screen/alert.h"
#include "library/screen/kit_support.h"
#include "library/screen/record_scope.h"
#include "library/screen/table_drop_down.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/operators.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

using xbase::Value;

std::string textOf(const Value& value) {
  if (value.isText()) return value.str();
  return value.isNil() ? std::string() : xbase::transform(value, "").value_or("");
}

std::string evaluated(const Value& block, xbase::ValueList args = {}) {
  return block.isBlock() ? textOf(xbase::evalBlock(block, std::span<Value>(args))) : std::string();
}

}  // namespace

bool TableComboSource::seekValue(const Value& value) {
  if (displayOrder_ > 0) table_.setOrder(displayOrder_);
  return value.isText() && table_.seek(Value(prefix_ + value.str()), false, false);
}

std::optional<std::string> TableComboSource::codeOf(const Value& value) {
  const OrderGuard order(table_);
  const RecordGuard record(table_);
  if (!seekValue(value)) return std::nullopt;
  return evaluated(blocks_.code);
}

std::optional<Value> TableComboSource::valueOfCode(std::string_view code) {
  const OrderGuard order(table_);
  const RecordGuard record(table_);
  if (listOrder_ > 0) table_.setOrder(listOrder_);
  const std::string sought = (prefixInSeek_ ? prefix_ : std::string()) + std::string(code);
  if (!table_.seek(Value(sought), false, false) || trimmed(evaluated(blocks_.code)) != code) return std::nullopt;
  return xbase::evalBlock(blocks_.key);
}

std::optional<Value> TableComboSource::firstValue() {
  const OrderGuard order(table_);
  const RecordGuard record(table_);
  if (listOrder_ > 0) table_.setOrder(listOrder_);
  RecordScope range(table_, prefix_);
  if (!range.toFirst()) return std::nullopt;
  return xbase::evalBlock(blocks_.key);
}

std::string TableComboSource::describe(const Value& value) {
  const OrderGuard order(table_);
  const RecordGuard record(table_);
  return seekValue(value) ? evaluated(blocks_.description) : std::string();
}

std::optional<Value> TableComboSource::choose(console::Console& console, FormField& field, std::string_view typed) {
  const OrderGuard order(table_);
  const RecordGuard record(table_);
  if (listOrder_ > 0) table_.setOrder(listOrder_);
  table_.seek(Value(prefix_ + std::string(typed)), true, false);
  RecordScope range(table_, prefix_);
  const auto rowText = [this] { return evaluated(blocks_.code) + " " + evaluated(blocks_.description); };
  if (!pickNearField(console, range, field, rowText)) return std::nullopt;
  return xbase::evalBlock(blocks_.key);
}

Value ArrayComboSource::valueOfRow(std::size_t row) const {
  if (columns_.values.isArray()) {
    const xbase::ValueList& values = columns_.values.array();
    return row < values.size() ? values[row] : Value();
  }
  const Value& cells = rows_[row];
  const auto column = static_cast<std::size_t>(columns_.valueColumn);
  return cells.isArray() && column >= 1 && column <= cells.array().size() ? cells.array()[column - 1] : Value();
}

std::string ArrayComboSource::cell(std::size_t row, int column) const {
  const Value& cells = rows_[row];
  const auto index = static_cast<std::size_t>(column);
  return cells.isArray() && index >= 1 && index <= cells.array().size() ? textOf(cells.array()[index - 1]) : "";
}

std::optional<std::size_t> ArrayComboSource::rowOfValue(const Value& value) const {
  if (value.isNil()) return std::nullopt;
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (const Value candidate = valueOfRow(row); !candidate.isNil() && xbase::opEqual(candidate, value)) return row;
  return std::nullopt;
}

std::optional<std::string> ArrayComboSource::codeOf(const Value& value) {
  const auto row = rowOfValue(value);
  if (!row) return std::nullopt;
  return cell(*row, columns_.codeColumn);
}

std::optional<Value> ArrayComboSource::valueOfCode(std::string_view code) {
  for (std::size_t row = 0; row < rows_.size(); ++row)
    if (trimmed(cell(row, columns_.codeColumn)) == code) return valueOfRow(row);
  return std::nullopt;
}

std::optional<Value> ArrayComboSource::firstValue() {
  if (rows_.empty()) return std::nullopt;
  return valueOfRow(0);
}

std::string ArrayComboSource::describe(const Value& value) { return evaluated(description_, {value}); }

std::optional<Value> ArrayComboSource::choose(console::Console& console, FormField& field, std::string_view typed) {
  if (rows_.empty()) {
    console.beep();
    return std::nullopt;
  }
  const std::vector<int> shown = columns_.browseColumns.empty() ? std::vector<int>{columns_.codeColumn}
                                                                 : columns_.browseColumns;
  const std::string sought = prefix_ + std::string(typed);
  std::vector<DialogItem> items;
  int initial = 0;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    std::string text;
    for (const int column : shown) text += (text.empty() ? "" : " ") + cell(row, column);
    items.push_back({std::move(text), true, static_cast<int>(row) + 1});
    if (initial == 0 && !sought.empty() && cell(row, columns_.codeColumn).starts_with(sought))
      initial = static_cast<int>(row) + 1;
  }
  initial = std::max(initial, 1);
  const console::Window window = console.window();
  DialogOptions options;
  options.row = window.area().top + field.get->row() + 1;
  options.col = window.area().left + field.get->col();
  options.alignment = Alignment::Left;
  const int chosen = listDialog(console, "", items, initial, options);
  if (chosen == 0) return std::nullopt;
  return valueOfRow(static_cast<std::size_t>(chosen - 1));
}

}  // namespace gm::screen
