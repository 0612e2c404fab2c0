// Neighbouring records kept in memory until they go out in one write: the
// block writes of an exclusive open (dbf_file.h). The block is a run of
// records from first() to end(); a record joins it when it lies in it or
// right after it and the block stays within its room (an empty block takes
// whatever it is given).
//
// Owned by a DbfFile; not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gm::table {

class RecordBlock {
 public:
  // The room of a block: records beyond it wait for the next one.
  static constexpr std::size_t kRoomBytes = std::size_t{1} << 20;

  void setRecordLength(std::size_t length) {
    length_ = length;
    clear();
  }
  bool empty() const { return bytes_.empty(); }
  std::uint32_t first() const { return first_; }
  // One past the last record.
  std::uint32_t end() const { return first_ + static_cast<std::uint32_t>(bytes_.size() / length_); }
  std::string_view bytes() const { return bytes_; }

  // Keeps `count` records from `recno` on; false (nothing kept) when they
  // do not join the block.
  bool keep(std::uint32_t recno, const char* data, std::uint32_t count);
  // Whether any of `count` records from `first` on is in the block.
  bool overlaps(std::uint32_t first, std::uint32_t count) const {
    return !empty() && first < end() && first + count > first_;
  }
  // Copies the records when the block holds every one of them.
  bool serve(std::uint32_t first, std::uint32_t count, char* out) const;
  void clear() { bytes_.clear(); }

 private:
  std::size_t length_ = 1;
  std::uint32_t first_ = 0;
  std::string bytes_;  // its room serves the next block
};

}  // namespace gm::table
