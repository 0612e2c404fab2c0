// The records a register, a pick list or a browse shows: a scope wrapped
// around a table cursor (platform/table/cursor.h), itself a Cursor.
//
// The scope key decides how the scope starts and what belongs to it:
//   - none (NIL or empty text): the whole order, while the condition holds;
//   - a code block (or a fixed prefix): the records whose order key begins
//     with the block's value (evaluated at every test, exact comparison
//     off), deleted records excluded; an empty value takes every record;
//   - a text: an expression whose value is sought (with the session's soft
//     seek; text that does not compile starts at the first record); the
//     scope then runs on while the condition holds.
// The condition is expression text evaluated on the record; text that does
// not compile or does not give a logical counts as ".T.".
//
// The browsing helpers (home, step, steps, toLast, forwardToLast) leave the
// cursor on a record in scope or where it was. Needs the current context
// (its work areas give the soft-seek switch); the wrapped cursor must
// outlive the scope. Not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/table/cursor.h"
#include "platform/xbase/expression.h"

namespace gm::screen {

class RecordScope final : public table::Cursor {
 public:
  RecordScope(table::Cursor& records, const xbase::Value& scopeKey, std::string_view condition);
  // The records whose order key begins with the prefix.
  RecordScope(table::Cursor& records, std::string prefix);

  table::Cursor& records() const { return records_; }
  // ISINSCOPE's test: the record's order key begins with the value (exact
  // comparison off) and the record is not deleted; an empty value always
  // holds.
  static bool keyBeginsWith(table::Cursor& records, const xbase::Value& wanted);
  // The prefix every key in scope begins with ("" for the other kinds).
  std::string prefix() const;
  // Whether the scope ends where the order ends (no condition to test).
  bool runsToOrderEnd() const { return !byPrefix_ && !condition_ && !filter_; }

  // A further condition a record of the scope must meet (a browse's
  // condition block); empty for none.
  void setFilter(std::function<bool()> filter) { filter_ = std::move(filter); }

  // The record under the cursor belongs to the scope.
  bool inScope();
  // The scope's start (the seek of the key, or the order's first record);
  // true unless that is past the end. The record may still be out of scope.
  bool home();
  // home(), and whether that is a record of the scope.
  bool toFirst() { return home() && inScope(); }
  // One record forward or back; false, staying put, at the scope's edge.
  bool step(int direction);
  // Up to `count` records in `direction`; how many were passed.
  int steps(int direction, int count);
  // The last record of the scope; false (and past the end) when none.
  bool toLast();
  // From a record in scope forward to the last record in scope, in strides
  // of 100, 10 and 1 while the landing record is in scope (the scope is
  // taken to be contiguous in the order); the number of records passed,
  // counted up to `limit` (the exact count is not needed beyond it).
  int forwardToLast(int limit);

  // Cursor: moves that leave the scope make the cursor invalid (next) or
  // stay on the edge with bof (previous).
  void first() override;
  void last() override;
  bool seek(const xbase::Value& key, bool soft, bool last) override;
  void next() override;
  void previous() override;
  bool valid() const override { return records_.valid() && !outside_; }
  table::CursorStatus status() const override;
  std::uint32_t recno() const override { return records_.recno(); }
  void goTo(std::uint32_t recno) override;
  xbase::Value key() override { return records_.key(); }
  bool deleted() const override { return records_.deleted(); }
  xbase::Value evaluate(const xbase::Expression& expression) override { return records_.evaluate(expression); }

 private:
  xbase::Value prefixValue() const;
  void settle() { outside_ = !inScope(); }

  table::Cursor& records_;
  xbase::Value scopeKey_;
  bool byPrefix_ = false;
  xbase::ExpressionRef condition_;
  std::function<bool()> filter_;
  bool outside_ = false;
  bool bof_ = false;
};

}  // namespace gm::screen
