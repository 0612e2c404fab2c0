/*
 * Answers reads from one block of consecutive records in memory, and counts table locks so that a
 * shared window goes stale. A refill goes through buffer(), the caller's read, then kept(); until
 * kept() runs, serve() refuses.
 */
#include "platform/table/record_read_ahead.h"

#include <atomic>
#include <cstring>

namespace gm::table {
namespace {

std::atomic<std::uint64_t> epoch{0};

}  // namespace

std::uint64_t lockEpoch() { return epoch.load(std::memory_order_relaxed); }

void noteLockTaken() { epoch.fetch_add(1, std::memory_order_relaxed); }

bool RecordReadAhead::serve(std::uint32_t recno, char* out) const {
  // The lower bound is tested first because the unsigned difference would wrap: with first_ 11 and
  // count_ 4, record 14 is served, 15 is not.
  if (count_ == 0 || recno < first_ || recno - first_ >= count_) return false;
  if (shared_ && (epoch_ != lockEpoch() || std::chrono::steady_clock::now() - readAt_ > kFreshFor)) return false;
  std::memcpy(out, window_.data() + std::size_t{recno - first_} * recordLength_, recordLength_);
  return true;
}

char* RecordReadAhead::buffer(std::uint32_t count) {
  count_ = 0;
  window_.resize(std::size_t{count} * recordLength_);
  return window_.data();
}

void RecordReadAhead::kept(std::uint32_t first, std::uint32_t count) {
  first_ = first;
  count_ = count;
  epoch_ = lockEpoch();
  readAt_ = std::chrono::steady_clock::now();
}

void RecordReadAhead::noteWrite(std::uint32_t recno, const char* data) {
  if (count_ == 0 || recno < first_ || recno - first_ >= count_) return;
  std::memcpy(window_.data() + std::size_t{recno - first_} * recordLength_, data, recordLength_);
}

}  // namespace gm::table
