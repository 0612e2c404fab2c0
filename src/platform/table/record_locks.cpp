#include "platform/table/record_locks.h"

#include <optional>

#include "platform/native/os_error.h"
#include "platform/table/table_error.h"

namespace gm::table {

using Target = LockEvent::Target;
using Action = LockEvent::Action;

void RecordLocks::report(Target target, Action action, bool ok, std::uint32_t recno) const {
  if (!observer_) return;
  LockEvent event;
  event.target = target;
  event.action = action;
  event.succeeded = ok;
  event.area = area_;
  event.table = dbf_.path();
  event.recno = recno;
  observer_->onLockEvent(event);
}

bool RecordLocks::tryRecordByte(std::uint32_t recno) {
  const native::IoStatus s = dbf_.file().tryLock(kLockBase + recno, 1, native::File::LockKind::Write);
  if (!s.ok() && s.osCode != native::kOsLockViolation) check(s, xbase::GenCode::Lock, dbf_.path());
  if (!s.ok()) return false;
  if (spareRecord_) {
    spareRecord_.value() = recno;
    auto inserted = records_.insert(std::move(spareRecord_));
    if (!inserted.inserted) spareRecord_ = std::move(inserted.node);
  } else {
    records_.insert(recno);
  }
  newest_ = recno;
  noteLockTaken();
  return true;
}

bool RecordLocks::lockRecord(std::uint32_t recno) {
  if (holdsRecord(recno)) return true;
  const bool ok = tryRecordByte(recno);
  report(Target::Record, Action::Lock, ok, recno);
  if (ok) dbf_.putBackRecord(recno);
  return ok;
}

const std::string* RecordLocks::heldCopy(std::uint32_t recno) const {
  const auto copy = copies_.find(recno);
  return copy == copies_.end() ? nullptr : &copy->second;
}

void RecordLocks::keepCopy(std::uint32_t recno, const char* record) const {
  if (file_ || !ownLock(recno)) return;
  const auto length = static_cast<std::size_t>(dbf_.layout().recordLength());
  if (const auto kept = copies_.find(recno); kept != copies_.end()) {
    kept->second.assign(record, length);
  } else if (spareCopy_) {
    spareCopy_.key() = recno;
    spareCopy_.mapped().assign(record, length);
    copies_.insert(std::move(spareCopy_));
  } else {
    copies_.emplace(recno, std::string(record, length));
  }
}

void RecordLocks::unlockRecord(std::uint32_t recno) {
  if (auto copy = copies_.extract(recno)) spareCopy_ = std::move(copy);
  if (file_) return;
  auto held = records_.extract(recno);
  if (!held) return;
  noteGone(recno);
  spareRecord_ = std::move(held);
  check(dbf_.file().unlock(kLockBase + recno, 1), xbase::GenCode::Lock, dbf_.path());
  report(Target::Record, Action::Unlock, true, recno);
}

bool RecordLocks::lockFile() {
  if (holdsFile()) return true;
  const native::IoStatus s =
      dbf_.file().tryLock(kFileLockOffset, kFileLockLength, native::File::LockKind::Write);
  if (!s.ok() && s.osCode != native::kOsLockViolation) check(s, xbase::GenCode::Lock, dbf_.path());
  report(Target::File, Action::Lock, s.ok(), 0);
  if (!s.ok()) return false;
  noteLockTaken();
  // The file lock's range holds every record byte: the record locks merged
  // into it and end with it.
  for (std::uint32_t recno : records_) report(Target::Record, Action::Unlock, true, recno);
  records_.clear();
  newest_ = 0;
  copies_.clear();
  file_ = true;
  dbf_.putBackAll();
  return true;
}

// Several record locks go in one call over the bytes from the first to
// the last: the call ends only this open's locks there.
void RecordLocks::unlockAll() {
  if (file_) {
    check(dbf_.file().unlock(kFileLockOffset, kFileLockLength), xbase::GenCode::Lock, dbf_.path());
    file_ = false;
    report(Target::File, Action::Unlock, true, 0);
  }
  if (records_.size() < 2) {
    if (!records_.empty()) unlockRecord(*records_.begin());
    return;
  }
  const std::uint32_t first = *records_.begin(), last = *records_.rbegin();
  copies_.clear();
  check(dbf_.file().unlock(kLockBase + first, std::uint64_t{last - first} + 1), xbase::GenCode::Lock, dbf_.path());
  while (!records_.empty()) {
    auto held = records_.extract(records_.begin());
    report(Target::Record, Action::Unlock, true, held.value());
    spareRecord_ = std::move(held);
  }
  newest_ = 0;
}

bool RecordLocks::withdrawAppend(std::uint32_t recno) {
  DbfFile::AppendLock appendLock(dbf_);
  if (dbf_.recordCount() != recno) return false;
  dbf_.withdrawLast(recno);
  return true;
}

std::uint32_t RecordLocks::append(const char* record, const std::function<void(std::uint32_t recno)>& beforeWrite,
                                  bool keepLocked) {
  if (!dbf_.shared()) {
    if (beforeWrite) beforeWrite(dbf_.recordCount() + 1);
    return dbf_.appendRecord(record);
  }
  DbfFile::AppendLock appendLock(dbf_);
  const std::uint32_t recno = dbf_.recordCount() + 1;
  if (!file_ && !(keepLocked ? tryRecordByte(recno) : !byteLockedElsewhere(recno))) {
    report(Target::Append, Action::Lock, false, 0);
    return 0;
  }
  try {
    if (beforeWrite) beforeWrite(recno);
    dbf_.appendRecord(record);
  } catch (...) {
    // Nobody was told of the lock: it goes without a word.
    copies_.erase(recno);
    if (!file_ && records_.erase(recno) != 0) {
      noteGone(recno);
      dbf_.file().unlock(kLockBase + recno, 1);
    }
    throw;
  }
  report(Target::Append, Action::Lock, true, recno);
  if (!keepLocked && !file_) report(Target::Record, Action::Unlock, true, recno);
  return recno;
}

// A record that is not to stay locked is written under the append lock
// alone: nobody reaches it before its append ends (whoever meets it past
// the count waits for the append lock), so it needs no lock of its own.
// One look tells whether another open holds its byte (a file lock does).
bool RecordLocks::byteLockedElsewhere(std::uint32_t recno) const {
  bool held = false;
  check(dbf_.file().lockedElsewhere(kLockBase + recno, 1, held), xbase::GenCode::Lock, dbf_.path());
  return held;
}

}  // namespace gm::table
