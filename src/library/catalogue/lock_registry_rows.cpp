/*
 * Keeps the registry table's rows in step with the locks held and answers who holds a lock, using
 * record locks on the rows themselves as the sign of a running session. Adding a row leaves it
 * locked, and the later switches and the release expect that same record number. Lookups walk the
 * table order by key prefix and clear away rows of ended sessions as they meet them. The methods
 * move the table's current record and order, so callers cannot count on either afterwards.
 */
#include "library/catalogue/lock_registry_rows.h"

#include <algorithm>
#include <cstdio>

#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/clock.h"

namespace gm::catalogue {
namespace {

using xbase::Value;

int fieldIndex(const table::Table& registry, const char* name) { return registry.layout().find(name); }

}  // namespace

std::string numberKey(long number) {
  // The width pads but does not cut: 42 becomes ten blanks and "42". Right alignment makes text
  // order agree with number order in the indexes.
  char text[32];
  std::snprintf(text, sizeof text, "%12ld", number);
  return text;
}

std::string tableKey(std::string_view table) { return padded(table, 128); }
std::string userKey(std::string_view user) { return padded(user, 8); }

bool RegistryRows::seek(RegistryOrder order, std::string_view key) {
  registry_.setOrder(static_cast<int>(order));
  return registry_.seek(Value(key), false, false);
}

bool RegistryRows::ownRow(std::uint32_t recno) const {
  const std::vector<std::uint32_t> own = registry_.lockedRecords();
  return std::find(own.begin(), own.end(), recno) != own.end();
}

bool RegistryRows::takeTopDeletedRow() {
  // A blanked row has an empty user identifier, which sorts ahead of the filled ones, so looking
  // at the first row alone is enough to find one for reuse.
  registry_.setOrder(static_cast<int>(RegistryOrder::ByUser));
  registry_.first();
  if (registry_.eof() || !registry_.deleted()) return false;
  if (ownRow(registry_.recno())) return false;  // this process's idle row
  if (!registry_.lockRecord(registry_.recno())) return false;
  // On success the row stays locked, which is what marks it as belonging to this session.
  if (registry_.deleted()) {
    registry_.recall();
    return true;
  }
  registry_.unlockRecord(registry_.recno());  // taken by another process meanwhile
  return false;
}

bool RegistryRows::removedAsEnded() {
  const std::uint32_t recno = registry_.recno();
  // The own-row test comes before the lock attempt, since the unlock further down would otherwise
  // give up this session's hold on its own row.
  if (ownRow(recno) || !registry_.lockRecord(recno)) return false;
  // Read again under the lock: another process may have removed it meanwhile.
  if (rowAt().processId != 0) {
    blankRecord(registry_);
    registry_.deleteRecord();
  }
  // The result is true even when another process had emptied the row first, because either way the
  // caller must look again.
  registry_.unlockRecord(recno);
  return true;
}

// Stored as their bytes: a live switch stamps the row on every first lock
// of a table.
void RegistryRows::stamp() {
  const xbase::LocalNow now = xbase::localNow();
  const auto store = [&](const char* name, const std::string& bytes, const Value& value) {
    const int at = fieldIndex(registry_, name);
    // The bytes go in unconverted only if they fill the field exactly, as an eight-character date
    // does in a field of width 8; otherwise setField() does the conversion.
    if (at >= 0 && registry_.layout().field(at).width == static_cast<int>(bytes.size()))
      registry_.setStoredField(at, bytes);
    else
      registry_.setField(at, value);
  };
  const std::string time = now.clockText();
  store("DATE_L", xbase::toDtos(now.date), Value(now.date));
  store("TIME_L", time, Value(time));
}

std::optional<std::uint32_t> RegistryRows::add(const RegistryRow& row) {
  DeletedRecordsShown shown(areas_);
  // Appending is tried only after reuse fails, which keeps the table from growing while blanked
  // rows are at hand.
  if (!takeTopDeletedRow() && !registry_.appendBlank()) return std::nullopt;
  registry_.setField(fieldIndex(registry_, "PROC_ID"), Value(row.processId));
  registry_.setField(fieldIndex(registry_, "TABLE"), Value(row.table));
  registry_.setField(fieldIndex(registry_, "RECORD"), Value(row.recno));
  registry_.setField(fieldIndex(registry_, "USER_ID"), Value(userKey(row.userId)));
  stamp();
  registry_.flush();
  return registry_.recno();
}

void RegistryRows::setLive(std::uint32_t recno, bool live) {
  registry_.goTo(recno);
  if (live) {
    registry_.recall();
    // Only going live renews the date and time, so an idle row still shows when its last lock
    // began.
    stamp();
  } else {
    registry_.deleteRecord();
  }
  registry_.flush();
}

void RegistryRows::release(std::uint32_t recno) {
  registry_.goTo(recno);
  // Emptying and deleting happen while the lock is still held, so no other process can take the
  // row half cleared.
  blankRecord(registry_);
  registry_.deleteRecord();
  registry_.unlockRecord(recno);
}

void RegistryRows::removeRowsOfEndedSessions() {
  DeletedRecordsShown shown(areas_);
  // Record order is used because blanking a row changes its keys, which would move it within an
  // index and upset the walk. Rows with process number 0 are already empty and are passed over.
  registry_.setOrder(0);
  for (registry_.first(); !registry_.eof(); registry_.skip())
    if (rowAt().processId != 0) removedAsEnded();
}

RegistryRow RegistryRows::rowAt() {
  RegistryRow row;
  row.processId = static_cast<long>(registry_.field(fieldIndex(registry_, "PROC_ID")).numOr(0));
  row.table = rightTrimmed(registry_.field(fieldIndex(registry_, "TABLE")).strOr(""));
  row.recno = static_cast<long>(registry_.field(fieldIndex(registry_, "RECORD")).numOr(0));
  row.userId = trimmed(registry_.field(fieldIndex(registry_, "USER_ID")).strOr(""));
  return row;
}

std::optional<RegistryRow> RegistryRows::firstHeld(std::string_view prefix) {
  bool found = seek(RegistryOrder::ByTable, prefix);
  while (found && !registry_.eof()) {
    const Value key = registry_.keyValue();
    // Keys are sorted, so the first one without the prefix ends the search.
    if (!key.isText() || !key.str().starts_with(prefix)) break;
    if (registry_.deleted()) {
      registry_.skip();
    } else if (removedAsEnded()) {
      found = seek(RegistryOrder::ByTable, prefix);  // the blanked row left the keys looked at
    } else {
      return rowAt();
    }
  }
  return std::nullopt;
}

std::optional<RegistryRow> RegistryRows::holderOf(std::string_view table, long recno) {
  DeletedRecordsShown shown(areas_);
  const std::string key = tableKey(table);
  // The table key alone is the prefix here, so a row for whichever record of that table matches.
  if (recno == 0) return firstHeld(key);
  // For record 7 the key ending in "7" is tried first, then the one ending in "0", which stands
  // for a lock on the whole table.
  if (auto row = firstHeld(key + numberKey(recno))) return row;
  return firstHeld(key + numberKey(0));
}

}  // namespace gm::catalogue
