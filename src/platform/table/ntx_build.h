// Bulk build of an NTX tree: the entries of an order collected in one flat
// buffer (no allocation per entry), sorted in the index order, then written
// bottom-up as full pages in one sequential pass of large writes (every
// page other than the root keeps at least half a page of keys, as after
// inserts).
//
// Used by NtxIndex::build, which holds the file (and its write lock) and
// writes the header afterwards, and by the table's scans that collect the
// entries. Memory while sorting: about three times the buffer. Write
// failures raise GenCode::Write through xbase::raise(). Not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/file.h"
#include "platform/native/large_block.h"
#include "platform/table/ntx_index.h"
#include "platform/table/ntx_layout.h"

namespace gm::table {

// Entries of one order: each the key's bytes and the record number.
class EntryBuffer {
 public:
  explicit EntryBuffer(int keyLength = 0) : keyLength_(static_cast<std::size_t>(keyLength)) {}
  // The same entries from a list (every key must hold keyLength bytes).
  EntryBuffer(int keyLength, const std::vector<IndexEntry>& entries);

  int keyLength() const { return static_cast<int>(keyLength_); }
  std::size_t size() const { return recnos_.size(); }
  void reserve(std::size_t count) {
    keys_.reserve(count * keyLength_);
    recnos_.reserve(count);
  }
  // `key` must hold keyLength() bytes.
  void add(std::string_view key, std::uint32_t recno) {
    keys_.insert(keys_.end(), key.begin(), key.end());
    recnos_.push_back(recno);
  }
  std::string_view key(std::size_t i) const { return {keys_.data() + i * keyLength_, keyLength_}; }
  std::uint32_t recno(std::size_t i) const { return recnos_[i]; }

 private:
  std::size_t keyLength_;
  // Memory that costs few page faults (native/large_block.h): a scan of a
  // big table fills megabytes of it.
  std::vector<char, native::LargeAllocator<char>> keys_;
  std::vector<std::uint32_t, native::LargeAllocator<std::uint32_t>> recnos_;
};

// Positions into `entries` in index order: keys by the PL852 collation
// (reversed when descending), equal keys by record number; repeated
// entries once, and with `unique` only the first entry of each key.
std::vector<std::uint32_t> sortEntries(const EntryBuffer& entries, bool descending, bool unique);

// Writes the tree of the entries taken in `order` to the pages from offset
// `first` (a page boundary) on and returns the root page's offset.
std::uint32_t writeTree(native::File& file, const std::string& path, const PageGeometry& geometry,
                        const EntryBuffer& entries, const std::vector<std::uint32_t>& order,
                        std::uint64_t first = kNtxPageSize);

}  // namespace gm::table
