/*
 * Gathers neighbouring records into one contiguous run of bytes, newer copies replacing older
 * ones, and finds each by its distance from the first.
 */
#include "platform/table/record_block.h"

#include <algorithm>
#include <cstring>

namespace gm::table {

bool RecordBlock::keep(std::uint32_t recno, const char* data, std::uint32_t count) {
  const std::size_t length = std::size_t{count} * length_;
  if (empty()) {
    first_ = recno;
    bytes_.assign(data, length);
    return true;
  }
  if (recno < first_ || recno > end()) return false;
  const std::size_t at = std::size_t{recno - first_} * length_;
  // Rewriting inside the run keeps its tail: two records from 11 leave a block of 10 to 14 five
  // long.
  const std::size_t size = std::max(bytes_.size(), at + length);
  // A first batch larger than the room can still be overwritten, but not lengthened.
  if (size > std::max(bytes_.size(), kRoomBytes)) return false;
  bytes_.resize(size);
  std::memcpy(bytes_.data() + at, data, length);
  return true;
}

bool RecordBlock::serve(std::uint32_t first, std::uint32_t count, char* out) const {
  if (empty() || first < first_ || first + count > end()) return false;
  std::memcpy(out, bytes_.data() + std::size_t{first - first_} * length_, std::size_t{count} * length_);
  return true;
}

}  // namespace gm::table
