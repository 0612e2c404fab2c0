// The records that follow the one a natural-order pass reads, read along
// with it in one call and served from memory to the next steps.
//
// What is served must be as fresh as a read of the disk would be for what
// the program can tell: in an exclusive open always (nobody else writes);
// in a shared open only for a short time after the read (kFreshFor), and
// not after this process took any lock of any table since (lockEpoch(), so
// a reader that locks to learn of another process's change never meets an
// older copy afterwards). The owner keeps the window true to its own
// writes (noteWrite) and drops it when the file is cut (clear).
//
// Owned by a DbfFile; not thread-safe.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace gm::table {

// Counts the locks this process took on tables (record, file, append and
// index write locks); read-ahead windows older than the count are stale.
std::uint64_t lockEpoch();
void noteLockTaken();

class RecordReadAhead {
 public:
  static constexpr std::size_t kWindowBytes = 64 * 1024;
  static constexpr std::chrono::milliseconds kFreshFor{20};

  void setShape(std::size_t recordLength, bool shared) {
    recordLength_ = recordLength;
    shared_ = shared;
    clear();
  }
  // How many records a window holds.
  std::uint32_t capacity() const {
    return static_cast<std::uint32_t>(std::max<std::size_t>(1, kWindowBytes / recordLength_));
  }
  // Copies the record from the window when it holds a fresh copy.
  bool serve(std::uint32_t recno, char* out) const;
  // The buffer to read `count` records into (the window is empty until
  // kept() says what was read).
  char* buffer(std::uint32_t count);
  void kept(std::uint32_t first, std::uint32_t count);
  // A record this process wrote: the window keeps the new bytes.
  void noteWrite(std::uint32_t recno, const char* data);
  void clear() { count_ = 0; }

 private:
  std::string window_;
  std::size_t recordLength_ = 1;
  bool shared_ = false;
  std::uint32_t first_ = 0, count_ = 0;
  std::uint64_t epoch_ = 0;
  std::chrono::steady_clock::time_point readAt_{};
};

}  // namespace gm::table
