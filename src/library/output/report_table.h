// The current work area as a report walks it: to its first record before a
// report starts, and record by record within an optional scope - the
// records whose key in the current order begins with a given text, from a
// seek to it. Without an open table there are no records.
//
// The current context's work areas; the session's thread.
#pragma once

#include <string>

#include "platform/xbase/value.h"

namespace gm::table {
class Table;
}

namespace gm::output {

// The table of the current work area, or nullptr.
table::Table* currentReportTable();

// GO TOP of the current work area, when it holds a table.
void goToFirstRecord();

class RecordScope {
 public:
  // `scope`: NIL or an empty text for every record from the current one; a
  // text, or a block giving one, for the records whose key begins with it
  // (the table is positioned on the first of them).
  explicit RecordScope(const xbase::Value& scope);

  // Whether a record is current and within the scope.
  bool inScope() const;
  void next();

 private:
  table::Table* table_;
  std::string prefix_;
};

}  // namespace gm::output
