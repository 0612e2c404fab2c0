// The navigation interface of a table as browses, reports and scans use it:
// move to the first or last record, seek a key, step forward and back, ask
// whether a record is under the cursor, go back to a remembered record, and
// read the record under it: its order key, its deleted mark and the value of
// an expression on it. Filters, the deleted switch and the controlling
// order are applied by the implementation (Table); scopes and further
// conditions wrap a Cursor (library/screen/record_scope.h), so a browse
// never needs the table itself.
//
// Errors are raised through the runtime's error handler (error.h), so
// callers see a move either done or thrown. Not thread-safe.
#pragma once

#include <cstdint>

#include "platform/xbase/value.h"

namespace gm::xbase {
class Expression;
}

namespace gm::table {

struct CursorStatus {
  bool bof = false;    // a step back went past the first record (the cursor stays on it)
  bool eof = false;    // past the last record: no record under the cursor
  bool found = false;  // the last seek found its key
};

class Cursor {
 public:
  virtual ~Cursor() = default;
  virtual void first() = 0;
  virtual void last() = 0;
  // Positions on the first record (with `last`: the last) whose key in the
  // controlling order begins with `key`; when there is none, with `soft`
  // on the next record in the order, else past the end. True when found.
  virtual bool seek(const xbase::Value& key, bool soft, bool last) = 0;
  virtual void next() = 0;
  virtual void previous() = 0;
  // Whether a record is under the cursor (not past the end).
  virtual bool valid() const = 0;
  virtual CursorStatus status() const = 0;
  virtual std::uint32_t recno() const = 0;
  // Back to a record by its number (0 or one past the last: past the end).
  virtual void goTo(std::uint32_t recno) = 0;
  // The controlling order's key on the record; NIL past the end or in the
  // natural order.
  virtual xbase::Value key() = 0;
  // Whether the record is marked deleted.
  virtual bool deleted() const = 0;
  // The expression's value with this record's fields current.
  virtual xbase::Value evaluate(const xbase::Expression& expression) = 0;
};

}  // namespace gm::table
