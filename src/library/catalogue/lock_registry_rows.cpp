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
  if (registry_.eof() || !registry_.deleted()) return false;
  const std::vector<std::uint32_t> own = registry_.lockedRecords();  // this process's idle rows
  if (std::find(own.begin(), own.end(), registry_.recno()) != own.end()) return false;
  if (!registry_.lockRecord(registry_.recno())) return false;
  if (registry_.deleted()) {
    registry_.recall();
    return true;
  }
  registry_.unlockRecord(registry_.recno());  // taken by another process meanwhile
  return false;
}

// Stored as their bytes: a live switch stamps the row on every first lock
// of a table.
void RegistryRows::stamp() {
  const xbase::LocalNow now = xbase::localNow();
  const auto store = [&](const char* name, const std::string& bytes, const Value& value) {
    const int at = fieldIndex(registry_, name);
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
    stamp();
  } else {
    registry_.deleteRecord();
  }
  registry_.flush();
}

void RegistryRows::release(std::uint32_t recno) {
  registry_.goTo(recno);
  blankRecord(registry_);
  registry_.deleteRecord();
  registry_.unlockRecord(recno);
}

void RegistryRows::remove(RegistryOrder order, std::string_view prefix) {
  DeletedRecordsShown shown(areas_);
  while (seek(order, prefix)) {
    const std::uint32_t recno = registry_.recno();
    if (!registry_.lockRecord(recno)) return;  // a live process's row; left to it
    // Read again under the lock: it may have been removed or taken again.
    const Value key = registry_.keyValue();
    const bool stillMatches = key.isText() && key.str().starts_with(prefix);
    if (stillMatches) {
      blankRecord(registry_);
      registry_.deleteRecord();
    }
    registry_.unlockRecord(recno);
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

std::optional<RegistryRow> RegistryRows::firstLive(std::string_view prefix) {
  if (!seek(RegistryOrder::ByTable, prefix)) return std::nullopt;
  for (; !registry_.eof(); registry_.skip()) {
    const Value key = registry_.keyValue();
    if (!key.isText() || !key.str().starts_with(prefix)) break;
    if (!registry_.deleted()) return rowAt();
  }
  return std::nullopt;
}

std::optional<RegistryRow> RegistryRows::holderOf(std::string_view table, long recno) {
  DeletedRecordsShown shown(areas_);
  const std::string key = tableKey(table);
  if (recno == 0) return firstLive(key);
  if (auto row = firstLive(key + numberKey(recno))) return row;
  return firstLive(key + numberKey(0));
}

std::set<long> RegistryRows::processes() {
  DeletedRecordsShown shown(areas_);
  std::set<long> ids;
  registry_.setOrder(static_cast<int>(RegistryOrder::ByProcess));
  for (registry_.first(); !registry_.eof(); registry_.skip())
    if (const long id = rowAt().processId; id != 0) ids.insert(id);
  return ids;
}

}  // namespace gm::catalogue
