/*
 * Edits one B-tree page directly in the bytes that go to the file. The constructor lays down the
 * offset table once; after that the mutators shift whole items and change the count word. The end
 * of the used bytes is derived from that count, so they take the old end before setting a new
 * count. decode() brings a page from the file into the same arrangement, and open() makes the gap
 * that insert and append then fill.
 */
#include "platform/table/ntx_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace gm::table {
namespace {

// Page layout: count word at 0, then maxItems + 1 item offsets, then items.
constexpr std::size_t kOffsetTable = 2;

// The offset table is the same for every page of a geometry: item i at
// itemsStart + i * itemSize, written four words at a time (the last group
// may run into the items, which are written after it).
void writeOffsetTable(unsigned char* image, std::size_t itemsStart, std::size_t itemSize, int maxItems) {
  unsigned char* table = image + kOffsetTable;
  const auto start = static_cast<std::uint64_t>(itemsStart), size = static_cast<std::uint64_t>(itemSize);
  if constexpr (std::endian::native == std::endian::little) {
    // Four 16-bit offsets share one word. With key length 10 (start 104, size 18) it holds 104,
    // 122, 140, 158, and each step adds 72 to all four; offsets stay far below 65536, so nothing
    // carries over.
    std::uint64_t words = start | (start + size) << 16 | (start + 2 * size) << 32 | (start + 3 * size) << 48;
    const std::uint64_t step = 4 * size * 0x0001000100010001u;
    for (int i = 0; i <= maxItems; i += 4, words += step) std::memcpy(table + 2 * i, &words, sizeof words);
  } else {
    for (int i = 0; i <= maxItems; ++i) putLe16(table + 2 * i, static_cast<std::uint16_t>(start + i * size));
  }
}

}  // namespace

NtxPage::NtxPage(const PageGeometry& geometry, std::uint32_t offset)
    : offset_(offset),
      itemSize_(geometry.itemSize),
      maxItems_(geometry.maxItems),
      itemsStart_(geometry.itemsStart()) {
  image_.fill(0);
  writeOffsetTable(image_.data(), itemsStart_, static_cast<std::size_t>(itemSize_), maxItems_);
  // Clears what the last group of table words may have written into item 0.
  std::memset(item(0), 0, image_.size() - itemsStart_);
}

const char* NtxPage::decode(const unsigned char* image) {
  const int count = getLe16(image);
  if (count > maxItems_) return "key count beyond the page";
  std::array<std::uint16_t, kNtxPageSize / 2> offsets{};
  for (int i = 0; i <= count; ++i) {
    offsets[i] = getLe16(image + kOffsetTable + 2 * i);
    if (offsets[i] < itemsStart_ || offsets[i] + static_cast<std::size_t>(itemSize_) > kNtxPageSize)
      return "item offset outside the page";
  }
  setCount(count);
  for (int i = 0; i <= count; ++i) std::memcpy(item(i), image + offsets[i], itemSize_);
  clearTrailing();
  std::memset(image_.data() + end(), 0, image_.size() - end());
  // Sorting loses the slot order, so it must follow the copy above. Once sorted, comparing
  // neighbours is enough to find an overlap.
  std::sort(offsets.begin(), offsets.begin() + count + 1);
  for (int i = 0; i < count; ++i)
    if (offsets[i + 1] - offsets[i] < itemSize_) return "items overlap";
  const bool leaf = isLeaf();
  for (int i = 0; i <= count; ++i) {
    const std::uint32_t c = child(i);
    if ((c == 0) != leaf) return "a page mixes leaf and branch items";
    if (c % kNtxPageSize != 0) return "child offset is not a page of the file";
  }
  for (int i = 0; i < count; ++i)
    if (recno(i) == 0) return "key without a record number";
  // Clean although the bytes may differ from the file's: only the arrangement changed, not the
  // entries.
  dirty_ = false;
  return nullptr;
}

void NtxPage::encode(unsigned char* image) const { std::memcpy(image, image_.data(), kNtxPageSize); }

// The child offset in the first 4 bytes stays, as it is the right-most child.
void NtxPage::clearTrailing() { std::memset(item(count()) + kRecnoInItem, 0, itemSize_ - kRecnoInItem); }

void NtxPage::setChild(int i, std::uint32_t child) {
  putLe32(item(i), child);
  dirty_ = true;
}

void NtxPage::setEntry(int i, std::uint32_t recno, std::string_view key) {
  unsigned char* p = item(i);
  putLe32(p + kRecnoInItem, recno);
  const std::size_t keyLength = itemSize_ - kKeyInItem;
  const std::size_t n = std::min(key.size(), keyLength);
  std::copy_n(key.data(), n, p + kKeyInItem);
  std::memset(p + kKeyInItem + n, 0, keyLength - n);
  dirty_ = true;
}

void NtxPage::insert(int i, std::uint32_t child, std::uint32_t recno, std::string_view key) {
  // Moves item i and all after it, so `key` must not view those items of this page.
  open(i, 1);
  setChild(i, child);
  setEntry(i, recno, key);
}

void NtxPage::open(int i, int items) {
  const std::size_t used = end(), bytes = static_cast<std::size_t>(items) * itemSize_;
  if (used + bytes > image_.size()) std::abort();  // the tree never holds more than a split's page
  unsigned char* at = item(i);
  std::memmove(at + bytes, at, image_.data() + used - at);
  setCount(count() + items);
}

void NtxPage::assign(const NtxPage& from, int first, int last) {
  const auto bytes = static_cast<std::size_t>(last - first) * itemSize_;
  if (itemsStart_ + bytes > image_.size()) std::abort();
  const std::size_t used = end();
  std::memcpy(item(0), from.item(first), bytes);
  // The last copied item is the trailing one and not a key: items [3, 7) give a count of 3.
  setCount(last - first - 1);
  if (used > end()) std::memset(image_.data() + end(), 0, used - end());
  dirty_ = true;
}

void NtxPage::append(const NtxPage& from, int first, int last) {
  // The old trailing item becomes a key of the page, so its record number and key must be set with
  // setEntry.
  const std::size_t at = end();
  open(count() + 1, last - first);
  std::memcpy(image_.data() + at, from.item(first), static_cast<std::size_t>(last - first) * itemSize_);
  dirty_ = true;
}

void NtxPage::erase(int first, int last) {
  const std::size_t used = end();
  // Needs the old count. With 5 keys, erase(3, 6) leaves 2 and item 2 keeps only its child;
  // `first` must then be at least 1, or the count would fall to -1.
  const bool trailing = last > count();
  unsigned char* from = item(last);
  std::memmove(item(first), from, image_.data() + used - from);
  setCount(count() - (last - first));
  std::memset(image_.data() + end(), 0, used - end());
  if (trailing) clearTrailing();
  dirty_ = true;
}

void NtxPage::clear() {
  // Must precede setCount, which would shorten the range to clear.
  std::memset(item(0), 0, end() - itemsStart_);
  setCount(0);
  dirty_ = true;
}

}  // namespace gm::table
