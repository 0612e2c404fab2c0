// Block writes of an exclusive Table for a scope (Table::beginBlockWrites):
// finish() writes what is kept and reports a failure; a scope left without
// it (an error on its way out) writes what it can quietly, the operation's
// journal putting the table back.
//
// Lives inside the use of the table; one thread.
#pragma once

#include <utility>

#include "platform/table/table.h"

namespace gm::table {

class BlockWrites {
 public:
  explicit BlockWrites(Table& table) : table_(&table) { table.beginBlockWrites(); }
  ~BlockWrites() {
    try {
      finish();
    } catch (const xbase::RuntimeError&) {
      // The error on its way out is the one to report.
    }
  }
  BlockWrites(const BlockWrites&) = delete;
  BlockWrites& operator=(const BlockWrites&) = delete;

  void finish() {
    if (Table* table = std::exchange(table_, nullptr)) table->endBlockWrites();
  }

 private:
  Table* table_;
};

}  // namespace gm::table
