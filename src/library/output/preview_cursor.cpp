/*
 * Moves through a table's records under the preview's group condition and takes the first part of
 * the order's key apart for searching. Each move uses the table's own navigation and then tests
 * the record it landed on, so the table holds the position and the cursor keeps none. KeyPart::of
 * fixes the expression and type that text() and seekValue() rely on later.
 */
#include "library/output/preview_cursor.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"

namespace gm::output {
namespace {

constexpr std::string_view kFieldPrefix = "FIELD->";
constexpr int kMaxKeyWidth = 60;

std::string valueText(const xbase::Value& value) {
  if (value.isText()) return value.str();
  if (value.isNumber()) return xbase::formatNumber(value.number());
  if (value.isDate()) return xbase::toDtos(value.date());
  return {};
}

}  // namespace

KeyPart KeyPart::of(table::Table& table) {
  KeyPart part;
  const table::RecordLayout& layout = table.layout();
  std::string text;
  if (table.order() > 0) {
    const std::string& key = table.orderDefinition(table.order()).keyExpression;
    // Without a "+", find gives npos and substr takes the whole key. "FIELD->NAZWA+STR(NR,4)" is
    // cut to "FIELD->NAZWA" here and to "NAZWA" by the next line.
    text = catalogue::trimmed(std::string_view(key).substr(0, key.find('+')));
    if (catalogue::equalIgnoringCase(std::string_view(text).substr(0, kFieldPrefix.size()), kFieldPrefix)) text = catalogue::trimmed(std::string_view(text).substr(kFieldPrefix.size()));
    part.ordered = true;
  } else if (layout.fieldCount() > 0) {
    text = layout.field(0).name;
  }
  part.label = text;
  if (text.empty()) return part;
  part.expression = xbase::compile(text);
  // The type comes from a blank record, so it does not depend on the current one.
  const xbase::Value blank = table.evaluateOnBlank(*part.expression);
  part.type = blank.isNumber() ? 'N' : blank.isDate() ? 'D' : 'C';
  if (const int field = layout.find(text); field >= 0) {
    part.label = layout.field(field).name;
    part.width = layout.field(field).width;
  } else {
    part.width = static_cast<int>(valueText(blank).size());
  }
  // A blank value with empty text still gets width 1, and a field of 200 is held to 60.
  part.width = std::clamp(part.width, 1, kMaxKeyWidth);
  return part;
}

std::string KeyPart::text(table::Table& table) const {
  return expression ? valueText(table.evaluate(*expression)) : std::string();
}

xbase::Value KeyPart::seekValue(const std::string& typed) const {
  if (type == 'N') return xbase::Value(xbase::parseNumber(catalogue::trimmed(typed)));
  if (type == 'D') {
    const xbase::Settings& settings = xbase::context().settings;
    return xbase::Value(xbase::parseDate(typed, settings.dateFormat, settings.epoch));
  }
  return xbase::Value(typed);
}

void PreviewCursor::goTo(std::uint32_t position) {
  if (table_) table_->goTo(position);
}

void PreviewCursor::top() {
  if (!table_) return;
  table_->first();
  settleForward();
}

void PreviewCursor::bottom() {
  if (!table_) return;
  table_->last();
  // back() returns to the last record when it finds none of the group, so goTo(0) is needed to
  // leave that unwanted record.
  if (valid() && !kept() && !back()) table_->goTo(0);
}

void PreviewCursor::settleForward() {
  while (valid() && !kept()) table_->next();
}

bool PreviewCursor::forward() {
  if (!valid()) return false;
  table_->next();
  settleForward();
  return valid();
}

bool PreviewCursor::back() {
  if (!table_) return false;
  const std::uint32_t start = position();
  for (;;) {
    table_->previous();
    // At the top the table raises bof() but stays on its first record; without this test that
    // record would be taken as a new find.
    if (table_->bof() || !valid()) {
      table_->goTo(start);
      return false;
    }
    if (kept()) return true;
  }
}

// With 3 records left ahead and a count of 10, it returns 3 and the cursor ends past the end;
// backwards it stays on the last record reached.
int PreviewCursor::steps(int direction, int count) {
  int moved = 0;
  while (moved < count && (direction > 0 ? forward() : back())) ++moved;
  return moved;
}

}  // namespace gm::output
