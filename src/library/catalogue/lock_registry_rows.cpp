#include "library/catalogue/lock_registry_rows.h"

#include <cstdio>

#include "library/catalogue/record_reuse.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/clock.h"

namespace gm::catalogue {
namespace {

using xbase::Value;

int fieldIndex(const table::Table& registry, const char* name) { return registry.layout().find(name); }

}  // namespace

std::string numberKey(long number) {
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

bool RegistryRows::takeTopDeletedRow() {
  registry_.setOrder(static_cast<int>(RegistryOrder::ByUser));
  registry_.first();
  if (registry_.eof() || !registry_.deleted() || !registry_.lockRecord(registry_.recno())) return false;
  if (registry_.deleted()) {
    registry_.recall();
    return true;
  }
  registry_.unlockRecord(registry_.recno());  // taken by another process meanwhile
  return false;
}

bool RegistryRows::add(const RegistryRow& row) {
  DeletedRecordsShown shown(areas_);
  if (!takeTopDeletedRow() && !registry_.appendBlank()) return false;
  registry_.setField(fieldIndex(registry_, "PROC_ID"), Value(row.processId));
  registry_.setField(fieldIndex(registry_, "TABLE"), Value(row.table));
  registry_.setField(fieldIndex(registry_, "RECORD"), Value(row.recno));
  registry_.setField(fieldIndex(registry_, "USER_ID"), Value(userKey(row.userId)));
  registry_.setField(fieldIndex(registry_, "DATE_L"), Value(xbase::today()));
  registry_.setField(fieldIndex(registry_, "TIME_L"), Value(xbase::localNow().clockText()));
  registry_.unlockAll();
  return true;
}

void RegistryRows::remove(RegistryOrder order, std::string_view prefix) {
  DeletedRecordsShown shown(areas_);
  while (seek(order, prefix)) {
    const std::uint32_t recno = registry_.recno();
    if (!registry_.lockRecord(recno)) return;  // being changed by its owner; left for later
    // Read again under the lock: it may have been removed or taken again.
    const Value key = registry_.keyValue();
    const bool stillMatches = !registry_.deleted() && key.isText() && key.str().starts_with(prefix);
    if (stillMatches) {
      blankRecord(registry_);
      registry_.deleteRecord();
    }
    registry_.unlockAll();
    if (!stillMatches) return;
  }
}

RegistryRow RegistryRows::rowAt() {
  RegistryRow row;
  row.processId = static_cast<long>(registry_.field(fieldIndex(registry_, "PROC_ID")).numOr(0));
  row.table = rightTrimmed(registry_.field(fieldIndex(registry_, "TABLE")).strOr(""));
  row.recno = static_cast<long>(registry_.field(fieldIndex(registry_, "RECORD")).numOr(0));
  row.userId = trimmed(registry_.field(fieldIndex(registry_, "USER_ID")).strOr(""));
  return row;
}

std::optional<RegistryRow> RegistryRows::holderOf(std::string_view table, long recno) {
  const std::string key = tableKey(table);
  const bool found = recno != 0 ? seek(RegistryOrder::ByTable, key + numberKey(recno)) ||
                                      seek(RegistryOrder::ByTable, key + numberKey(0))
                                : seek(RegistryOrder::ByTable, key);
  return found ? std::optional<RegistryRow>(rowAt()) : std::nullopt;
}

std::set<long> RegistryRows::processes() {
  std::set<long> ids;
  registry_.setOrder(static_cast<int>(RegistryOrder::ByProcess));
  for (registry_.first(); !registry_.eof(); registry_.skip())
    if (!registry_.deleted()) ids.insert(rowAt().processId);
  return ids;
}

}  // namespace gm::catalogue
