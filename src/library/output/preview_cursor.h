// What the screen preview moves through: the records of the report's table
// in its current order and filter, narrowed by the preview's own group
// condition, and the first part of the order's key that "Szukaj" and
// "Grupa" ask for.
//
// The group is a predicate object evaluated on each record; it never
// becomes part of the table's filter text. Positions are record numbers, 0
// past the end. The table must stay open while the cursor lives; the
// session's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/table/table.h"
#include "platform/xbase/expression.h"

namespace gm::output {

// The first part of the current order's key: the text before the first
// "+", without "FIELD->". A field of the table gives its name and width; any
// other part (UPPER(NAZWA), STR(NR,4)) its own text and the width of its
// value. Without an order, the table's first field.
struct KeyPart {
  std::string label;
  int width = 0;
  xbase::ExpressionRef expression;  // the part's value on the current record
  bool ordered = false;             // a seek in the order finds it
  char type = 'C';                  // of the part's value: C, N or D

  static KeyPart of(table::Table& table);
  // The part's value on the current record as text.
  std::string text(table::Table& table) const;
  // The typed text as a value of the part's type, to seek in the order.
  xbase::Value seekValue(const std::string& typed) const;
};

class PreviewCursor {
 public:
  explicit PreviewCursor(table::Table* table) : table_(table) {}

  table::Table* table() const { return table_; }
  // Keeps only the records for which `keep` (asked with the record current)
  // is true; an empty function keeps all.
  void setGroup(std::function<bool()> keep) { keep_ = std::move(keep); }

  bool valid() const { return table_ && !table_->eof(); }
  std::uint32_t position() const { return valid() ? table_->recno() : 0; }
  void goTo(std::uint32_t position);
  void top();
  void bottom();
  // The next record of the group; false (past the end) when none.
  bool forward();
  // The record before; false, staying where it was, when none.
  bool back();
  // Up to `count` records in `direction` (+1 / -1); how many were passed.
  int steps(int direction, int count);
  // Moves forward to a record of the group, from the current one.
  void settleForward();

 private:
  bool kept() const { return !keep_ || keep_(); }

  table::Table* table_;
  std::function<bool()> keep_;
};

}  // namespace gm::output
