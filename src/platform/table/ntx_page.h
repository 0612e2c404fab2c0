// One B-tree page of an NTX file, held as the page image the file gets:
// the count word, the offset table in slot order (item i at itemsStart +
// i * itemSize, the same for every page of a geometry), then count() keys,
// each with the child page to its left and its record number, and a
// trailing item that holds only the right-most child. Leaves have child 0
// everywhere.
//
// Between changes the image is what is written: the trailing item's record
// number and key are zeros, and so is every byte after it. Every mutator
// keeps that, so a write takes image() as it is (no encoding), and a look at
// a page reads one block of memory. Decoding gathers the items of a page
// read from the file through its offset table (other engines permute the
// table instead of moving items) into slot order. The room after the page
// holds the one item past a full page that an insert adds before the page
// is split.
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
  // The kNtxPageSize bytes to write.
  const unsigned char* image() const { return image_.data(); }
  // Copies those bytes into `image` (a run of pages written at once).
  void encode(unsigned char* image) const;

  std::uint32_t offset() const { return offset_; }
  int count() const { return getLe16(image_.data()); }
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
    for (const unsigned char* at = first; at < image_.data() + kNtxPageSize; at += kCacheLine) __builtin_prefetch(at);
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
  // Removes items [first, last); when that takes the trailing item, item
  // first - 1 becomes it.
  void erase(int first, int last);
  // Back to an empty leaf.
  void clear();

 private:
  static constexpr std::size_t kCacheLine = 64;
  static constexpr std::size_t kRecnoInItem = 4;
  static constexpr std::size_t kKeyInItem = 8;
  // A full page plus the widest item.
  static constexpr std::size_t kRoom = kNtxPageSize + kNtxMaxKeyLength + 8;

  unsigned char* item(int i) { return image_.data() + itemsStart_ + static_cast<std::size_t>(i) * itemSize_; }
  const unsigned char* item(int i) const {
    return image_.data() + itemsStart_ + static_cast<std::size_t>(i) * itemSize_;
  }
  // The end of the trailing item.
  std::size_t end() const { return itemsStart_ + static_cast<std::size_t>(count() + 1) * itemSize_; }
  // Makes room for `items` more items before item i.
  void open(int i, int items);
  void setCount(int count) { putLe16(image_.data(), static_cast<std::uint16_t>(count)); }
  // Zeros the trailing item's record number and key.
  void clearTrailing();

  std::uint32_t offset_;
  int itemSize_;
  int maxItems_;
  std::size_t itemsStart_;
  bool dirty_ = false;
  std::array<unsigned char, kRoom> image_;
};

}  // namespace gm::table
