// Locks of one open table between processes, at the byte offsets classic
// xBase engines use on POSIX, so that they and we exclude each other:
//   record n:  byte 1,000,000,000 + n, length 1;
//   the file:  bytes from 1,000,000,001, length 1,000,000,000;
//   append:    byte 1,000,000,000, length 1, held while a record is added
//              and the header's count written.
// All are write locks taken as open-file-description locks (native::File),
// so they belong to this open of the table: another area of this process
// holding the same table conflicts like another process.
//
// Record and file locks are tried once and fail at once (the caller's retry
// loop waits); the append lock is waited for (it is held for the appends
// of a batch at most: dbf_file.h).
// A held file lock covers every record: lockRecord then succeeds without a
// lock of its own. A record lock newly taken puts back the record when a
// killed writer left it in the record journal, the file lock every such
// record (dbf_file.h), before the caller reads. Every attempt is reported to the observer (lock_observer.h).
// An exclusive open needs no locks: everything succeeds without locking.
// Every lock taken counts in lockEpoch() (record_read_ahead.h).
//
// A record lock keeps a copy of the record's bytes as this table last read
// or wrote them under it: while the lock holds, nobody else writes the
// record (every writer locks it first), so the copy is what the file holds
// and the record need not be read again. The copy ends with the lock.
//
// Owned by a Table together with its DbfFile; not thread-safe.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/table/dbf_file.h"
#include "platform/table/lock_observer.h"

namespace gm::table {

inline constexpr std::uint64_t kLockBase = 1'000'000'000;
inline constexpr std::uint64_t kAppendLockOffset = kLockBase;
inline constexpr std::uint64_t kFileLockOffset = kLockBase + 1;
inline constexpr std::uint64_t kFileLockLength = 1'000'000'000;

class RecordLocks {
 public:
  RecordLocks(DbfFile& dbf, int area) : dbf_(dbf), area_(area) {}
  RecordLocks(const RecordLocks&) = delete;
  RecordLocks& operator=(const RecordLocks&) = delete;

  void setObserver(LockObserver* observer) { observer_ = observer; }

  // Adds a record lock; true when the record is locked by this table now.
  bool lockRecord(std::uint32_t recno);
  void unlockRecord(std::uint32_t recno);
  // Locks the whole file; record locks held before are taken into it.
  bool lockFile();
  // Releases the file lock and every record lock (the record locks in one
  // call).
  void unlockAll();

  bool holdsFile() const { return file_ || !dbf_.shared(); }
  bool holdsRecord(std::uint32_t recno) const { return holdsFile() || ownLock(recno); }
  std::vector<std::uint32_t> lockedRecords() const { return {records_.begin(), records_.end()}; }

  // The record's bytes kept under its record lock; null when it is not
  // held by a record lock of its own or nothing was kept.
  const std::string* heldCopy(std::uint32_t recno) const;
  // Keeps the record's bytes, read or written just now, when it is held by
  // a record lock of its own.
  void keepCopy(std::uint32_t recno, const char* record) const;
  // Forgets the copy (a write of the record failed: the file holds what it holds).
  void dropCopy(std::uint32_t recno) const { copies_.erase(recno); }

  // Appends the record under the append lock, the new record locked when
  // `keepLocked` (else written under the append lock alone, reported as
  // locked and unlocked); returns its number, or 0 when another open holds
  // the new record's byte (its file lock).
  // `beforeWrite`, when given, runs with the new number once it is
  // reserved and before the record is written (still under the append
  // lock).
  std::uint32_t append(const char* record, const std::function<void(std::uint32_t recno)>& beforeWrite = {},
                       bool keepLocked = true);
  // Takes back the record an append just added when it is still the last
  // one (under the append lock); false when another process has appended
  // since, so the record must stay.
  bool withdrawAppend(std::uint32_t recno);

 // An exclusive open holds the whole table as a file lock does: it is
  // reported as a file lock taken when the table opens and released when it
  // closes.
  void reportExclusiveUse(bool opened) const {
    report(LockEvent::Target::File, opened ? LockEvent::Action::Lock : LockEvent::Action::Unlock, true, 0);
  }

 private:
  void report(LockEvent::Target target, LockEvent::Action action, bool ok, std::uint32_t recno) const;
  bool tryRecordByte(std::uint32_t recno);
  bool byteLockedElsewhere(std::uint32_t recno) const;
  // Whether the record has a lock of its own; the record locked last (the
  // one a change is mostly about) is known without a look in the set.
  bool ownLock(std::uint32_t recno) const {
    return (recno == newest_ && recno != 0) || records_.count(recno) != 0;
  }
  // The record left records_.
  void noteGone(std::uint32_t recno) {
    if (recno == newest_) newest_ = 0;
  }

  DbfFile& dbf_;
  int area_;
  LockObserver* observer_ = nullptr;
  std::set<std::uint32_t> records_;
  mutable std::map<std::uint32_t, std::string> copies_;  // of records in records_
  // The entries the last unlock let go, kept for the next lock and copy,
  // so that locking, keeping and unlocking a record allocate nothing.
  std::set<std::uint32_t>::node_type spareRecord_;
  mutable std::map<std::uint32_t, std::string>::node_type spareCopy_;
  std::uint32_t newest_ = 0;  // in records_, or 0
  bool file_ = false;
};

}  // namespace gm::table
