// One B-tree page of an NTX file, decoded: count() keys, each with the
// child page to its left and its record number, and a trailing item that
// holds only the right-most child. Leaves have child 0 everywhere.
//
// Items are kept in file order as NTX items (child u32, record number u32,
// key bytes), so decoding gathers them through the page's offset table and
// encoding writes them back in slot order with a fresh table. The key and
// record number of the trailing item are written as zeros. They are held
// inside the page object, room enough for the one item past a full page
// that an insert adds before the page is split, so a look at a page reads
// one block of memory.
//
// Used by the page store (which owns cached pages), the tree algorithms and
// the bulk build. Every mutator marks the page dirty. Not thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/table/little_endian.h"
#include "platform/table/ntx_layout.h"

namespace gm::table {

class NtxPage {
 public:
  // An empty leaf (no keys, trailing child 0) at the file offset.
  NtxPage(const PageGeometry& geometry, std::uint32_t offset);

  // Replaces the contents by the page image; returns nullptr or what does
  // not make sense (count beyond the page, offsets outside it or
  // overlapping, a bad child offset, a key without a record number).
  const char* decode(const unsigned char* image);
  void encode(unsigned char* image) const;

  std::uint32_t offset() const { return offset_; }
  int count() const { return static_cast<int>(used_ / itemSize_) - 1; }
  bool isLeaf() const { return child(0) == 0; }
  bool dirty() const { return dirty_; }
  void setClean() { dirty_ = false; }

  // i in 0..count() for children, 0..count()-1 for keys and records.
  std::uint32_t child(int i) const { return getLe32(item(i)); }
  std::uint32_t recno(int i) const { return getLe32(item(i) + kRecnoInItem); }
  std::string_view key(int i) const {
    return {reinterpret_cast<const char*>(item(i) + kKeyInItem), static_cast<std::size_t>(itemSize_) - kKeyInItem};
  }

  // Asks the processor to fetch the page - as much as a page of items -
  // ahead of a search, so that its cache misses overlap instead of
  // following one another. What it fetches does not depend on the page's
  // contents, so that no fetch waits for another.
  void prefetch() const {
    const auto* first = reinterpret_cast<const unsigned char*>(this);
    for (const unsigned char* at = first; at < items_.data() + kNtxPageSize; at += kCacheLine) __builtin_prefetch(at);
  }

  void setChild(int i, std::uint32_t child);
  // Puts the key and record number into item i (a key of the page, or the
  // trailing item when it becomes one by a following insert).
  void setEntry(int i, std::uint32_t recno, std::string_view key);
  // Inserts an item before item i (i may be count(): before the trailing
  // item); `key` shorter than the key length is zero-filled.
  void insert(int i, std::uint32_t child, std::uint32_t recno, std::string_view key);
  // Copies items [first, last) of another page: `assign` replaces this
  // page's items (the range must end with that page's trailing item),
  // `append` adds them after this page's last item.
  void assign(const NtxPage& from, int first, int last);
  void append(const NtxPage& from, int first, int last);
  // Removes items [first, last).
  void erase(int first, int last);
  // Back to an empty leaf.
  void clear();

 private:
  static constexpr std::size_t kCacheLine = 64;
  static constexpr std::size_t kRecnoInItem = 4;
  static constexpr std::size_t kKeyInItem = 8;
  // A full page's items plus the widest item.
  static constexpr std::size_t kRoom = kNtxPageSize + kNtxMaxKeyLength + 8;

  unsigned char* item(int i) { return items_.data() + static_cast<std::size_t>(i) * itemSize_; }
  const unsigned char* item(int i) const { return items_.data() + static_cast<std::size_t>(i) * itemSize_; }
  // Makes room for `bytes` more bytes of items at `at`.
  void open(std::size_t at, std::size_t bytes);

  std::uint32_t offset_;
  int itemSize_;
  int maxItems_;
  std::size_t itemsStart_;
  bool dirty_ = false;
  std::size_t used_;  // bytes of items_ in use: (count() + 1) items
  std::array<unsigned char, kRoom> items_;
};

}  // namespace gm::table
