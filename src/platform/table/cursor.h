// The navigation interface of a table as browses, reports and scans use it:
// move to the first or last record, seek a key, step forward and back, ask
// whether a record is under the cursor. Filters, the deleted switch and the
// controlling order are applied by the implementation (Table); scopes and
// further conditions can wrap a Cursor.
//
// Errors are raised through the runtime's error handler (error.h), so
// callers see a move either done or thrown. Not thread-safe.
#pragma once

#include <cstdint>

#include "platform/xbase/value.h"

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
};

}  // namespace gm::table
