// A read lock of one byte of a File kept across a run of read operations
// instead of being taken and released around each: while the lease holds,
// no writer that locks the byte can have changed the file, so an operation
// needs no system call for the lock and nothing read before needs reading
// again.
//
// The lease is bounded in time so that a writer never waits long: it ends
// kLeaseTime after it was taken - at the next operation, or, when the owner
// is busy elsewhere or waits for the user, by a reaper thread of the
// process. After a lease ends, operations lock one by one for kCoolDown, so
// a writer woken by the release gets its turn before the next lease.
//
// Used by the NTX index of a shared open (the table layer). The owner's
// operations run in one thread at a time; the reaper runs in its own
// thread, so the lease state is guarded by a mutex, which an operation
// holds for its whole length. Forked children start without leases and
// start their own reaper when they need one. Before a process waits for a
// write lock of a file it may lease itself, it calls releaseIdleLeases().
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "platform/native/file.h"

namespace gm::native {

class ReadLease {
 public:
  static constexpr std::chrono::milliseconds kLeaseTime{20};
  static constexpr std::chrono::milliseconds kCoolDown{2};

  // `file` must outlive the lease; the byte at `offset` is locked.
  ReadLease(File& file, std::uint64_t offset);
  ~ReadLease();
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;

  // One read operation: holds the read lock (waiting for it) until its end.
  class Hold {
   public:
    explicit Hold(ReadLease& lease);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    const IoStatus& status() const { return status_; }
    // Whether the lock was taken for this operation: what other processes
    // may have changed since the last operation must be read again.
    bool fresh() const { return fresh_; }

   private:
    ReadLease& lease_;
    std::unique_lock<std::mutex> guard_;
    IoStatus status_;
    bool fresh_ = false;
    bool single_ = false;
  };

  // Gives the lock up now (before a write lock of the byte, at a close).
  void release();

 private:
  friend class LeaseReaper;
  // With the mutex held: gives the lock up and starts the cool-down.
  void endLocked(std::chrono::steady_clock::time_point now);

  std::mutex mutex_;
  File& file_;
  std::uint64_t offset_;
  bool held_ = false;
  std::chrono::steady_clock::time_point expires_{};
  std::chrono::steady_clock::time_point coolUntil_{};
};

// Ends every lease of the process that no operation is using right now.
void releaseIdleLeases();

}  // namespace gm::native
