#include "library/catalogue/lock_registry.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/lock_registry_rows.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "platform/native/processes.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {
namespace {

// Help, users, user extras, password history, error log, data-set tables
// and the registry itself.
constexpr std::array kUnrecordedAreas{1, 3, 4, 9, 13, 20, 21, 22, 23, 24, kLockRegistryNumber};

bool createRegistryFile() {
  std::optional<TableDescriptor> descriptor = systemTable(kLockRegistryNumber);
  if (!descriptor) return false;
  const TableDescriptor prepared = prepare(std::move(*descriptor));
  if (native::fileExists(hostFile(prepared.directory.value_or(""), prepared.file))) return true;
  FreeAreaModeScope freeAreas;
  const bool created = openTable(kLockRegistryNumber, "A");
  closeTable(kLockRegistryNumber);
  return created;
}

std::string replaced(std::string text, std::string_view placeholder, std::string_view by) {
  if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), by);
  return text;
}

}  // namespace

LockRegistry& lockRegistry() { return xbase::context().extension<LockRegistry>(); }

table::WorkAreas& LockRegistry::areas() const { return context_.extension<table::WorkAreas>(); }

table::Table* LockRegistry::registryTable() const { return open_ ? areas().table(kLockRegistryNumber) : nullptr; }

bool LockRegistry::records(int area) const {
  return open_ && recording_ && registryTable() &&
         std::find(kUnrecordedAreas.begin(), kUnrecordedAreas.end(), area) == kUnrecordedAreas.end();
}

// Only processes of this host are seen: a row of another host's process
// would be taken for one that has ended.
bool LockRegistry::hasEnded(long processId) const {
  return processId > 0 && processId != holder_.processId && native::parentPid(static_cast<int>(processId)) < 0;
}

bool LockRegistry::open(std::string_view mode) {
  if (open_) return true;
  table::WorkAreas& areas = this->areas();
  table::SavedAreaState callerArea(areas);
  if (!createRegistryFile()) {
    ask(polish("Brak rejestru blokowań - LOCKS.DBF"), {});
    return false;
  }
  const bool opened = openTable(kLockRegistryNumber, mode);
  const table::Table* registry = areas.currentTable();
  if (!opened || !registry || !equalIgnoringCase(registry->alias(), "LOCKS")) {
    ask(polish("Błąd otwarcia rejestru blokad."), {});
    return false;
  }
  open_ = true;
  previousObserver_ = areas.lockObserver();
  areas.setLockObserver(this);
  removeRowsOfEndedProcesses();
  return true;
}

void LockRegistry::close() {
  if (!open_) return;
  releaseOwnRows();
  open_ = false;
  areas().close(kLockRegistryNumber);
  areas().setLockObserver(previousObserver_);
  previousObserver_ = nullptr;
}

bool LockRegistry::setRecording(bool on) {
  return std::exchange(recording_, on);
}

void LockRegistry::lockTaken(int area, std::string_view table, long recno) {
  if (!records(area)) return;
  RegistryRows rows(areas(), *registryTable());
  auto own = rows_.find(table);
  if (own == rows_.end()) {
    const std::optional<std::uint32_t> added =
        rows.add({holder_.processId, std::string(table), recno, holder_.userId});
    if (!added) return;
    own = rows_.emplace(std::string(table), OwnRow{*added, 0}).first;
  } else if (own->second.locks == 0) {
    rows.setLive(own->second.recno, true);
  }
  ++own->second.locks;
}

std::string LockRegistry::lockFailed(int area, std::string_view table, long recno) {
  if (!records(area)) return {};
  RegistryRows rows(areas(), *registryTable());
  std::optional<RegistryRow> holder = rows.holderOf(table, recno);
  std::set<long> cleaned;  // each ended process once, should its rows resist
  while (holder && hasEnded(holder->processId) && cleaned.insert(holder->processId).second) {
    rows.remove(RegistryOrder::ByProcess, numberKey(holder->processId));
    holder = rows.holderOf(table, recno);
  }
  if (!holder || hasEnded(holder->processId)) return {};
  std::string message = recno != 0 ? polish("Rekord %r w tabeli %t;jest blokowany przez %u")
                                   : polish("Tabela %t;jest blokowana przez %u");
  message = replaced(std::move(message), "%r", trimmed(numberKey(recno)));
  message = replaced(std::move(message), "%t", trimmed(table));
  message = replaced(std::move(message), "%u", holder->userId);
  if (waitingLoops_ > 0)
    message_ = message;
  else
    ask(message, {});
  return message;
}

void LockRegistry::lockReleased(int area, std::string_view table, long, bool all) {
  if (all) {
    releaseOwnRows();
    return;
  }
  if (!records(area)) return;
  const auto own = rows_.find(table);
  if (own == rows_.end() || own->second.locks == 0) return;
  if (--own->second.locks == 0) RegistryRows(areas(), *registryTable()).setLive(own->second.recno, false);
}

void LockRegistry::releaseOwnRows() {
  if (!open_ || !registryTable()) return;
  RegistryRows rows(areas(), *registryTable());
  for (const auto& [table, own] : rows_) rows.release(own.recno);
  rows_.clear();
}

void LockRegistry::removeRowsOfEndedProcesses() {
  if (!registryTable()) return;
  RegistryRows rows(areas(), *registryTable());
  for (long id : rows.processes())
    if (hasEnded(id)) rows.remove(RegistryOrder::ByProcess, numberKey(id));
}

void LockRegistry::onLockEvent(const table::LockEvent& event) {
  using Action = table::LockEvent::Action;
  using Target = table::LockEvent::Target;
  if (!records(event.area)) return;
  const long recno = event.target == Target::File ? 0 : static_cast<long>(event.recno);
  try {
    if (event.action == Action::Unlock)
      lockReleased(event.area, event.table, recno, false);
    else if (event.succeeded)
      lockTaken(event.area, event.table, recno);
    else
      lockFailed(event.area, event.table, recno);
  } catch (const xbase::RuntimeError&) {
    // The registry only informs: a failure to write it must not undo or
    // fail the lock itself.
  }
}

}  // namespace gm::catalogue
