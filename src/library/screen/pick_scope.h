// The records a pick list shows, on the current order of a table: the whole
// table (no scope key), the records whose order key begins with a prefix
// (a code block scope key gives the prefix), or the records from the one a
// sought key reaches while a condition holds (a text scope key is an
// expression whose value is sought; the condition is expression text,
// ".T." when it is not a logical expression).
//
// Moves leave the table on a record in scope or where they started. Needs
// the table (kept open by the caller) and the current context.
#pragma once

#include <cstdint>
#include <string>

#include "platform/table/table.h"
#include "platform/xbase/expression.h"

namespace gm::screen {

class PickScope {
 public:
  PickScope(table::Table& table, const xbase::Value& scopeKey, std::string_view condition);
  // The records whose order key begins with the prefix.
  PickScope(table::Table& table, std::string prefix);

  table::Table& table() const { return table_; }
  // The prefix every key in scope begins with ("" when there is none).
  const std::string& prefix() const { return prefix_; }
  bool inScope();
  // First or last record of the scope; false (and past the end) when none.
  bool first();
  bool last();
  // One record forward or back; false, staying put, at the scope's edge.
  bool step(int direction);
  // Up to `count` records in `direction`; how many were passed.
  int steps(int direction, int count);

 private:
  table::Table& table_;
  xbase::Value scopeKey_;
  bool byPrefix_ = false;
  std::string prefix_;
  xbase::ExpressionRef condition_;
};

}  // namespace gm::screen
