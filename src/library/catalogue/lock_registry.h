// The lock registry of the session: the shared table "LOCKS.DBF" (catalogue
// number 500, alias LOCKS) in which every process records the record and
// table locks it holds, so that a process that cannot get a lock can say who
// holds it.
//
// While the registry is open it is the work areas' lock observer (the
// "recording table driver"): while this process holds locks in a table
// outside the unrecorded areas, its row for that table is live, naming the
// table, the record of its first lock there, this process and user; when
// the last lock in the table goes, the row turns idle. A failed lock looks
// up the holder (the row of the record, else a live row of the table) and
// makes the conflict message - kept for the waiting loop's final question
// while a waiting loop runs (LockWaitScope), shown at once otherwise.
//
// One row per table, kept for the session and switched between live and
// idle in place (lock_registry_rows.h), costs one write of the row per
// switch instead of a row appended and removed (with three index updates
// each) per lock. A process's rows stay under its record locks, so no other
// process takes them while it runs; rows are written out at once (no sync
// to disk). A process removes only its own rows, and those of sessions
// that have ended - rows nobody holds locked, whichever workstation wrote
// them (when the registry opens, and when a conflict would name one).
//
// Kept per context (context().extension<LockRegistry>()); not thread-safe.
// The work areas point at it while it is open: close it (CLOSELOCKS, the
// end of work) before the context ends.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/table/lock_observer.h"
#include "platform/xbase/context.h"

namespace gm::table {
class Table;
class WorkAreas;
}  // namespace gm::table

namespace gm::catalogue {

inline constexpr int kLockRegistryNumber = 500;

// Who holds the locks this process takes: the operating-system process id
// and the user identifier (padded or cut to 8 when recorded). The session
// sets it after login.
struct LockHolder {
  long processId = 0;
  std::string userId;
};

class LockRegistry final : public table::LockObserver {
 public:
  explicit LockRegistry(xbase::Context& context) : context_(context) {}
  LockRegistry(const LockRegistry&) = delete;
  LockRegistry& operator=(const LockRegistry&) = delete;

  void setHolder(LockHolder holder) { holder_ = std::move(holder); }
  const LockHolder& holder() const { return holder_; }

  // OPENLOCKS: creates "LOCKS.DBF" when missing, opens it in `mode` (tried
  // again while a session starting meanwhile makes it) and becomes the
  // lock observer; removes the rows of ended sessions. True when open (also
  // when it already was); on failure the message is shown and the registry
  // stays closed.
  bool open(std::string_view mode);
  // CLOSELOCKS: removes this process's rows, closes the table and puts the
  // previous observer back.
  void close();
  bool isOpen() const { return open_; }

  // SETONLOCK: the recording switch; returns the previous one.
  bool setRecording(bool on);
  bool recording() const { return recording_; }

  const std::string& conflictMessage() const { return message_; }
  void clearConflictMessage() { message_.clear(); }

  // BSETLOCKS: a lock (recno 0: of the table) taken, or failed. These and
  // lockReleased do nothing for the unrecorded areas, while the registry
  // is closed and while recording is off.
  void lockTaken(int area, std::string_view table, long recno);
  // Makes the conflict message for a failed lock and stores or shows it;
  // returns it (empty when the registry names no holder).
  std::string lockFailed(int area, std::string_view table, long recno);
  // BUNSETLOCKS: a lock released; with `all`, every row of this user and
  // process (the registry stays open).
  void lockReleased(int area, std::string_view table, long recno, bool all);

  // Removes the rows of sessions that have ended.
  void removeRowsOfEndedSessions();

  // LockObserver.
  void onLockEvent(const table::LockEvent& event) override;

 private:
  friend class LockWaitScope;
  bool records(int area) const;
  table::Table* registryTable() const;
  table::WorkAreas& areas() const;

  friend class IdleRowsDeferral;
  // This process's row of a table and the locks it holds there.
  struct OwnRow {
    std::uint32_t recno = 0;
    int locks = 0;
    bool idleDeferred = false;  // live on disk, idle for this process (IdleRowsDeferral)
  };
  void releaseOwnRows();
  void writeDeferredIdleRows();

  xbase::Context& context_;
  LockHolder holder_;
  std::map<std::string, OwnRow, std::less<>> rows_;
  bool open_ = false;
  bool recording_ = true;
  int waitingLoops_ = 0;
  int idleDeferrals_ = 0;
  std::string message_;
  table::LockObserver* previousObserver_ = nullptr;
};

// The registry of the current context.
LockRegistry& lockRegistry();

// Marks the time of a waiting loop: conflicts found meanwhile are kept as
// the conflict message rather than shown.
class LockWaitScope {
 public:
  LockWaitScope() : registry_(lockRegistry()) { ++registry_.waitingLoops_; }
  ~LockWaitScope() { --registry_.waitingLoops_; }
  LockWaitScope(const LockWaitScope&) = delete;
  LockWaitScope& operator=(const LockWaitScope&) = delete;

 private:
  LockRegistry& registry_;
};

// Marks a run of units of work that lock the same tables one unit after
// another (an approval run): a row whose table's last lock goes stays live
// on disk until the run ends, and turns idle then unless the table is
// locked again meanwhile - so the run writes each row twice, not twice per
// unit. Meanwhile the row may name this process for a few moments between
// two units, with the record and time of the run's first lock there. A
// killed process leaves its rows as it leaves them holding locks: ended
// sessions' rows, removed by the next process that meets them.
class IdleRowsDeferral {
 public:
  IdleRowsDeferral() : registry_(lockRegistry()) { ++registry_.idleDeferrals_; }
  ~IdleRowsDeferral() {
    if (--registry_.idleDeferrals_ == 0) registry_.writeDeferredIdleRows();
  }
  IdleRowsDeferral(const IdleRowsDeferral&) = delete;
  IdleRowsDeferral& operator=(const IdleRowsDeferral&) = delete;

 private:
  LockRegistry& registry_;
};

}  // namespace gm::catalogue
