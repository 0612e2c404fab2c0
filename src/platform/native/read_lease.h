// A lock of one byte of a File kept across a run of operations instead of
// being taken and released around each: while a read lease holds, no
// writer that locks the byte can have changed the file, so an operation
// needs no system call for the lock and nothing read before needs reading
// again. A write lease (taken by a change) serves the reads and changes
// that follow it the same way: nobody else can read or change the file
// meanwhile, so what the owner wrote once per lease (a version word) need
// not be written again until the next lease.
//
// The lease is bounded in time so that a writer never waits long: it ends
// kLeaseTime after it was taken - at the next operation, or, when the owner
// is busy elsewhere or waits for the user, by a reaper thread of the
// process. A lease that ends is followed by kCoolDown of operations that
// lock one by one, so a waiter woken by the release gets its turn before
// the next lease. Where the file has a byte to spare for it (the waiter
// mark), a process that waits for the lock says so while it waits
// (lockAsWaiter: a read lock of the mark, which any number of waiters
// share), and the cool-down follows only a lease that ends while one
// waits: with nobody waiting, the next operation takes a new lease at once.
//
// Used by the NTX index of a shared open (the table layer). The owner's
// operations run in one thread at a time; the reaper runs in its own
// thread, so the lease state is guarded by a mutex, which an operation
// holds for its whole length. Forked children start without leases and
// start their own reaper when they need one. An operation that finds the
// byte locked elsewhere ends this process's idle leases before it waits
// (another open of the same file here may be the holder).
//
// A lease may carry an end step: what the owner left for the end of the
// lease (a count that others must read once the lock is free) is written
// by it just before the lock goes, in whichever thread ends the lease, with
// the lease's mutex held - so it never runs in the middle of an operation.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/native/file.h"

namespace gm::native {

class ReadLease {
 public:
  static constexpr std::chrono::milliseconds kLeaseTime{20};
  static constexpr std::chrono::milliseconds kCoolDown{2};

  // `file` must outlive the lease; the byte at `offset` is locked, and
  // `waiterMark`, when given, is the byte its waiters mark (see above).
  // `beforeRelease`, when given, is the end step; it must not throw.
  ReadLease(File& file, std::uint64_t offset, std::optional<std::uint64_t> waiterMark,
            std::function<void()> beforeRelease = {});
  ~ReadLease();
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;

  // One operation: holds a lock of `kind` (waiting for it) until its end.
  // A write lease serves reads too; a read lease is given up when a write
  // is wanted.
  class Hold {
   public:
    explicit Hold(ReadLease& lease, File::LockKind kind = File::LockKind::Read);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    const IoStatus& status() const { return status_; }
    // Whether the lock was taken for this operation: what other processes
    // may have changed since the last operation must be read again.
    bool fresh() const { return fresh_; }
    // Whether this operation began the write lock (taken, or turned from
    // the owner's read lease): the first change of a lease.
    bool firstWrite() const { return firstWrite_; }
    // Whether the lock outlives this operation (a lease holds it); during
    // the cool-down it ends with the operation, without the end step.
    bool kept() const { return status_.ok() && !single_; }

   private:
    ReadLease& lease_;
    std::unique_lock<std::mutex> guard_;
    IoStatus status_;
    bool fresh_ = false;
    bool firstWrite_ = false;
    bool single_ = false;
  };

  // Gives the lock up now (before a write lock of the byte, at a close).
  void release();

 private:
  friend class LeaseReaper;
  // With the mutex held: gives the lock up and starts the cool-down
  // (unless the owner only turns a read lease into a write).
  void endLocked(std::chrono::steady_clock::time_point now, bool coolDown = true);
  // Takes the lock; when another holds it, this process's idle leases end
  // first, then the lock is waited for.
  IoStatus take(File::LockKind kind);
  // With the mutex held: the lease is held as `kind` from now for its time.
  void renew(File::LockKind kind, std::chrono::steady_clock::time_point now);

  std::mutex mutex_;
  File& file_;
  std::uint64_t offset_;
  std::optional<std::uint64_t> waiterMark_;
  std::function<void()> beforeRelease_;
  bool held_ = false;
  File::LockKind kind_ = File::LockKind::Read;
  std::chrono::steady_clock::time_point expires_{};
  std::chrono::steady_clock::time_point coolUntil_{};
};

// Ends every lease of the process that no operation is using right now.
void releaseIdleLeases();

// Takes the lock of the byte at `offset` as every taker of a leased byte
// must: at once when it is free; otherwise this process's idle leases but
// `except` (whose operation the caller runs) end, and the lock is waited
// for with the wait shown on `waiterMark`, when the byte has one (see above).
IoStatus lockAsWaiter(File& file, std::uint64_t offset, std::optional<std::uint64_t> waiterMark, File::LockKind kind,
                      const ReadLease* except = nullptr);

}  // namespace gm::native
