// One record of a table changed in place: locked (keeping the table's other
// locks), changed, written and its lock given back. For the small edits of
// the register's functions (a number, a mark, a location); one thread.
#pragma once

#include <cstdint>
#include <functional>

#include "library/catalogue/table_records.h"

namespace gm::documents {

// False, with nothing written, when the record could not be locked.
template <class Record>
bool changeRecord(table::Table& table, std::uint32_t recno, const std::function<void(Record&)>& change) {
  catalogue::TableRecords<Record> rows(table);
  std::optional<Record> held = rows.lock(recno);
  if (!held) return false;
  change(*held);
  rows.write(recno, *held);
  table.unlockRecord(recno);
  table.commit();
  return true;
}

}  // namespace gm::documents
