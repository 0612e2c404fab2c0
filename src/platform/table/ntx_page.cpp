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

}  // namespace

NtxPage::NtxPage(const PageGeometry& geometry, std::uint32_t offset)
    : offset_(offset),
      itemSize_(geometry.itemSize),
      maxItems_(geometry.maxItems),
      itemsStart_(geometry.itemsStart()) {
  clear();
  dirty_ = false;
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
  used_ = static_cast<std::size_t>(count + 1) * itemSize_;
  for (int i = 0; i <= count; ++i) std::memcpy(item(i), image + offsets[i], itemSize_);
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
  dirty_ = false;
  return nullptr;
}

// The offset table is the same for every page of a geometry: item i at
// itemsStart + i * itemSize, written four words at a time (the last group
// may run into the items, which are copied over it). Only the bytes past
// the items are cleared.
void NtxPage::encode(unsigned char* image) const {
  const int n = count();
  putLe16(image, static_cast<std::uint16_t>(n));
  unsigned char* table = image + kOffsetTable;
  const auto start = static_cast<std::uint64_t>(itemsStart_), size = static_cast<std::uint64_t>(itemSize_);
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t words = start | (start + size) << 16 | (start + 2 * size) << 32 | (start + 3 * size) << 48;
    const std::uint64_t step = 4 * size * 0x0001000100010001u;
    for (int i = 0; i <= maxItems_; i += 4, words += step) std::memcpy(table + 2 * i, &words, sizeof words);
  } else {
    for (int i = 0; i <= maxItems_; ++i) putLe16(table + 2 * i, static_cast<std::uint16_t>(start + i * size));
  }
  std::memcpy(image + itemsStart_, items_.data(), used_);
  unsigned char* trailing = image + itemsStart_ + static_cast<std::size_t>(n) * itemSize_;
  std::memset(trailing + kRecnoInItem, 0, itemSize_ - kRecnoInItem);
  std::memset(image + itemsStart_ + used_, 0, kNtxPageSize - itemsStart_ - used_);
}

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
  open(static_cast<std::size_t>(i) * itemSize_, itemSize_);
  setChild(i, child);
  setEntry(i, recno, key);
}

void NtxPage::open(std::size_t at, std::size_t bytes) {
  if (used_ + bytes > items_.size()) std::abort();  // the tree never holds more than a split's page
  std::memmove(items_.data() + at + bytes, items_.data() + at, used_ - at);
  used_ += bytes;
}

void NtxPage::assign(const NtxPage& from, int first, int last) {
  used_ = 0;
  append(from, first, last);
}

void NtxPage::append(const NtxPage& from, int first, int last) {
  const std::size_t at = used_;
  open(at, static_cast<std::size_t>(last - first) * itemSize_);
  std::memcpy(items_.data() + at, from.item(first), static_cast<std::size_t>(last - first) * itemSize_);
  dirty_ = true;
}

void NtxPage::erase(int first, int last) {
  const std::size_t from = static_cast<std::size_t>(last) * itemSize_;
  std::memmove(item(first), items_.data() + from, used_ - from);
  used_ -= from - static_cast<std::size_t>(first) * itemSize_;
  dirty_ = true;
}

void NtxPage::clear() {
  used_ = static_cast<std::size_t>(itemSize_);
  std::memset(items_.data(), 0, used_);
  dirty_ = true;
}

}  // namespace gm::table
