// The rows of the lock registry table (LOCKS.DBF) and their keys: adding a
// row under its own record lock, finding the holder of a lock, and removing
// the rows of sessions that have ended.
//
// Used by LockRegistry (lock_registry.h) on the registry's open table,
// opened with its three orders: 1 TABLE+RECORD+USER_ID, 2 PROC_ID+TABLE+
// RECORD+USER_ID, 3 USER_ID+PROC_ID+TABLE+RECORD, numbers as 12-character
// right-aligned text.
//
// A process keeps one row per table it locks in, under the row's own
// record lock for the process's life: the row is live (not deleted) while
// the process holds a lock in that table and deleted - its keys kept, so
// that nothing moves in the indexes - while it holds none; switching costs
// one write of the row. Released rows are blanked and deleted for reuse.
// Rows are written out at once; nothing is synced to disk. Deleted rows
// are shown while these run; the lookups skip them.
//
// Since a session holds its rows locked while it runs, a row of another
// session that this process can lock is one whose session has ended
// (killed, or ended without closing the registry), on whatever workstation
// it ran: the process ids of the rows are never looked up, for those of
// another workstation's sessions do not run here. A live session's row can
// never be removed so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/table/work_areas.h"

namespace gm::catalogue {

enum class RegistryOrder { ByTable = 1, ByProcess = 2, ByUser = 3 };

// Key parts: a number as 12-character right-aligned text; the table file
// padded or cut to 128; the user identifier padded or cut to 8.
std::string numberKey(long number);
std::string tableKey(std::string_view table);
std::string userKey(std::string_view user);

struct RegistryRow {
  long processId = 0;
  std::string table;
  long recno = 0;  // 0: a table lock
  std::string userId;
  friend bool operator==(const RegistryRow&, const RegistryRow&) = default;
};

class RegistryRows {
 public:
  RegistryRows(table::WorkAreas& areas, table::Table& registry) : areas_(areas), registry_(registry) {}

  // Reuses a deleted row at the top of order 3 when it can be locked, else
  // appends one; the row's number, kept locked; none when neither could be
  // had.
  std::optional<std::uint32_t> add(const RegistryRow& row);
  // A held row made live (with the time of the lock) or idle.
  void setLive(std::uint32_t recno, bool live);
  // A held row blanked, deleted and let go.
  void release(std::uint32_t recno);
  // Removes (blanks and deletes) the rows, live or idle, of every session
  // that has ended.
  void removeRowsOfEndedSessions();
  // The row of a lock that conflicts with a lock of the table and record:
  // for a record, that record's row or the table lock's row; for the table
  // (record 0), any row of the table. Rows of ended sessions met on the
  // way are removed. None when the registry has no such row - a row of
  // another record never stands for the holder.
  std::optional<RegistryRow> holderOf(std::string_view table, long recno);

 private:
  bool takeTopDeletedRow();
  bool ownRow(std::uint32_t recno) const;
  // Removes the current row when its session has ended; false when it is
  // this process's own row or another session holds it.
  bool removedAsEnded();
  RegistryRow rowAt();
  bool seek(RegistryOrder order, std::string_view key);
  // The first live row whose order-1 key begins with `prefix` and whose
  // session runs.
  std::optional<RegistryRow> firstHeld(std::string_view prefix);
  void stamp();

  table::WorkAreas& areas_;
  table::Table& registry_;
};

}  // namespace gm::catalogue
