/*
 * Turns lock events from the work areas into rows of a shared table, and turns failed locks into a
 * message naming the holder. onLockEvent sorts the events: a success goes to lockTaken, a failure
 * to lockFailed, an unlock to lockReleased. The map rows_ joins these calls, holding for each
 * table the number of its row and a count of locks, so the row is written when the count leaves or
 * reaches zero. open must come first, because without it records() turns the events away, and
 * close undoes it in reverse.
 */
#include "library/catalogue/lock_registry.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/free_areas.h"
#include "library/catalogue/lock_registry_rows.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"

namespace gm::catalogue {
namespace {

// Help, users, user extras, password history, error log, data-set tables
// and the registry itself.
constexpr std::array kUnrecordedAreas{1, 3, 4, 9, 13, 20, 21, 22, 23, 24, kLockRegistryNumber};

// Sessions that start together meet while one of them makes the registry
// and builds its indexes: the others' opens find it held or its indexes
// missing. The open is then tried again, quietly, before a last try that
// says what failed.
constexpr int kRegistryOpenTries = 3;
constexpr std::chrono::milliseconds kRegistryOpenPause{500};

// The table alone: its indexes are built by the open that follows, which
// waits for another session making them meanwhile.
bool createRegistryFile() {
  const std::string file = tableFile(kLockRegistryNumber);
  if (file.empty()) return false;
  if (native::fileExists(file)) return true;
  FreeAreaModeScope freeAreas;
  openTable(kLockRegistryNumber, "AN");
  closeTable(kLockRegistryNumber);
  return native::fileExists(file);
}

bool openRegistryTable(std::string_view mode) {
  const std::string quietly = std::string(mode) + "E";
  // Two quiet tries, each followed by half a second's pause, come before the last one in the
  // caller's own mode.
  for (int attempt = 1; attempt < kRegistryOpenTries; ++attempt) {
    if (openTable(kLockRegistryNumber, quietly)) return true;
    std::this_thread::sleep_for(kRegistryOpenPause);
  }
  return openTable(kLockRegistryNumber, mode);
}

// Replaces the first occurrence only; a text without the placeholder comes back unchanged, as the
// table message does for "%r".
std::string replaced(std::string text, std::string_view placeholder, std::string_view by) {
  if (const auto at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), by);
  return text;
}

}  // namespace

LockRegistry& lockRegistry() { return xbase::context().extension<LockRegistry>(); }

table::WorkAreas& LockRegistry::areas() const { return context_.extension<table::WorkAreas>(); }

table::Table* LockRegistry::registryTable() const { return open_ ? areas().table(kLockRegistryNumber) : nullptr; }

// The registry's own number is among the unrecorded areas, so locks on its rows do not lead to
// further rows about themselves.
bool LockRegistry::records(int area) const {
  return open_ && recording_ && registryTable() &&
         std::find(kUnrecordedAreas.begin(), kUnrecordedAreas.end(), area) == kUnrecordedAreas.end();
}

bool LockRegistry::open(std::string_view mode) {
  if (open_) return true;
  table::WorkAreas& areas = this->areas();
  // Opening makes the registry the current table, so the caller's area state is held here through
  // every return.
  table::SavedAreaState callerArea(areas);
  if (!createRegistryFile()) {
    ask(polish("Brak rejestru blokowań - LOCKS.DBF"), {});
    return false;
  }
  const bool opened = openRegistryTable(mode);
  const table::Table* registry = areas.currentTable();
  if (!opened || !registry || !equalIgnoringCase(registry->alias(), "LOCKS")) {
    ask(polish("Błąd otwarcia rejestru blokad."), {});
    return false;
  }
  // The flag must be set before the ended sessions' rows are removed, since registryTable() gives
  // null while it is false.
  open_ = true;
  previousObserver_ = areas.lockObserver();
  areas.setLockObserver(this);
  removeRowsOfEndedSessions();
  return true;
}

void LockRegistry::close() {
  if (!open_) return;
  // The rows are released while the registry still counts as open, because releaseOwnRows does
  // nothing otherwise. The flag then falls before the table is closed, so events from that closing
  // are not recorded.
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
    // When no row can be added nothing is counted either, and the matching release finds no entry
    // and does nothing.
    const std::optional<std::uint32_t> added =
        rows.add({holder_.processId, std::string(table), recno, holder_.userId});
    if (!added) return;
    own = rows_.emplace(std::string(table), OwnRow{*added, 0}).first;
  } else if (own->second.locks == 0 && !std::exchange(own->second.idleDeferred, false)) {
    rows.setLive(own->second.recno, true);
  }
  ++own->second.locks;
}

std::string LockRegistry::lockFailed(int area, std::string_view table, long recno) {
  if (!records(area)) return {};
  const std::optional<RegistryRow> holder = RegistryRows(areas(), *registryTable()).holderOf(table, recno);
  if (!holder) return {};
  std::string message = recno != 0 ? polish("Rekord %r w tabeli %t;jest blokowany przez %u")
                                   : polish("Tabela %t;jest blokowana przez %u");
  // The padded number is trimmed before it goes in: record 12 reads "Rekord 12 w tabeli ...". A
  // whole-table conflict has record number 0 and uses the other text.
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
  // This form does not look at the area, the table or the recording switch, so rows written before
  // recording was turned off can still be removed.
  if (all) {
    releaseOwnRows();
    return;
  }
  if (!records(area)) return;
  const auto own = rows_.find(table);
  // A lock taken while recording was off was never counted; ignoring its release keeps the count
  // from falling below zero.
  if (own == rows_.end() || own->second.locks == 0) return;
  // With two locks in a table the first release leaves 1 and writes nothing; the second reaches 0
  // and makes the row idle.
  if (--own->second.locks != 0) return;
  if (idleDeferrals_ > 0)
    own->second.idleDeferred = true;
  else
    RegistryRows(areas(), *registryTable()).setLive(own->second.recno, false);
}

// Runs from the destructor of IdleRowsDeferral, so a runtime error must not get out. Each row has
// its own try, and one that fails does not keep the others from being written.
void LockRegistry::writeDeferredIdleRows() {
  table::Table* registry = open_ ? registryTable() : nullptr;
  for (auto& [table, own] : rows_) {
    // The mark is cleared even when the registry has been closed meanwhile, so none is left for a
    // later run.
    if (!std::exchange(own.idleDeferred, false) || !registry) continue;
    try {
      RegistryRows(areas(), *registry).setLive(own.recno, false);
    } catch (const xbase::RuntimeError&) {
      // The registry only informs (see onLockEvent).
    }
  }
}

void LockRegistry::releaseOwnRows() {
  if (!open_ || !registryTable()) return;
  RegistryRows rows(areas(), *registryTable());
  for (const auto& [table, own] : rows_) rows.release(own.recno);
  // The row numbers mean nothing once the rows are released; after this the next lock in a table
  // adds a new row.
  rows_.clear();
}

void LockRegistry::removeRowsOfEndedSessions() {
  if (table::Table* registry = registryTable()) RegistryRows(areas(), *registry).removeRowsOfEndedSessions();
}

void LockRegistry::onLockEvent(const table::LockEvent& event) {
  using Action = table::LockEvent::Action;
  using Target = table::LockEvent::Target;
  if (!records(event.area)) return;
  // A table lock is passed on as record 0, the value lockFailed uses to choose its text.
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
