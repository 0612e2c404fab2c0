// A catalogue table filled in bulk: opened exclusively without its orders,
// appended to record by record with the named fields in a fixed order
// (written in large blocks, the count once per block: Table's block writes), and
// given its orders - every index file built once over the whole table - by
// finish(). The table is closed on destruction (without building the orders
// when finish() was not called: they are then stale and rebuilt by the next
// exclusive re-index).
//
// Used by the demo data generator. Acts on the current context's catalogue
// and work areas; the table's descriptor must be preparable (the data set
// current). One thread.
#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/xbase/value.h"

namespace gm::table {
class Table;
}

namespace gm::warehouse {

class BulkTable {
 public:
  // Opens catalogue table `number`; valid() is false when it cannot be
  // opened exclusively or lacks one of `fields`. The `optional` fields
  // follow them in the values of append() and are skipped when the table's
  // structure has none of that name.
  BulkTable(int number, std::initializer_list<const char*> fields, std::initializer_list<const char*> optional = {});
  ~BulkTable();
  BulkTable(const BulkTable&) = delete;
  BulkTable& operator=(const BulkTable&) = delete;

  bool valid() const { return table_ != nullptr; }
  // The width of the constructor's field at `position`.
  int width(int position) const;
  // One new record with `values` in the order of the constructor's fields
  // (the required ones, then the optional ones).
  void append(std::span<const xbase::Value> values);
  void append(std::initializer_list<xbase::Value> values) { append(std::span(values.begin(), values.size())); }
  // Closes the table and builds its orders; false when the re-index failed.
  bool finish();

 private:
  int number_;
  table::Table* table_ = nullptr;
  std::vector<int> fieldIndexes_;  // -1: an optional field the table lacks
};

}  // namespace gm::warehouse
