// Whole-table maintenance of a Table (exclusive use): pack and zap.
#include "platform/table/table.h"
#include "platform/table/table_error.h"

namespace gm::table {

void Table::requireExclusive(const char* operation) {
  if (readOnly()) failWith(tableError(xbase::GenCode::ReadOnly, "table opened read-only", path()));
  if (shared()) {
    failWith(tableError(xbase::GenCode::Shared, std::string(operation) + " needs the table opened exclusively",
                        path()));
  }
}

void Table::pack() {
  requireExclusive("PACK");
  std::uint32_t kept = 0;
  scanAll([&](std::uint32_t recno) {
    if (deleted()) return;
    if (++kept != recno) dbf_.writeRecord(kept, record_.data());
  });
  dbf_.truncateRecords(kept);
  rebuildOrders();
  first();
}

void Table::zap() {
  requireExclusive("ZAP");
  flush();
  dbf_.truncateRecords(0);
  if (memo_.isOpen()) memo_.zap();
  rebuildOrders();
  first();
}

}  // namespace gm::table
