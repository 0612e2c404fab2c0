// Typed records appended to a catalogue table of the current data set, each
// committed and let go at once, as the program's own entry writes them.
// One thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"

namespace gm::warehouse {

// False when the table cannot be opened or refuses a record.
template <class Record>
bool appendRows(int table, const std::vector<Record>& records) {
  catalogue::TableUse use(table, "AP");
  if (!use) return false;
  catalogue::TableRecords<Record> rows(*use);
  for (const Record& record : records) {
    const std::optional<std::uint32_t> recno = rows.append(record, false);
    if (!recno) return false;
    use->commit();
    use->unlockRecord(*recno);
  }
  return true;
}

}  // namespace gm::warehouse
