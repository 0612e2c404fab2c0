// sortEntries() of the bulk index build (ntx_build.h): the entries of an
// order put in index order by a radix sort on their keys' collation weights.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/codepage/pl852.h"
#include "platform/table/ntx_build.h"

namespace gm::table {
namespace {

// An entry while it is sorted: sixteen bytes of its key's collation weights
// (the window, at the same place of the key for every item of a group) as
// two big-endian words, its place in the buffer and its record number.
struct SortItem {
  std::uint64_t head, next;
  std::uint32_t index, recno;
};

constexpr std::size_t kWindow = 16;
// Groups this small are sorted by comparison instead of another pass.
constexpr std::size_t kSmallGroup = 32;

// A radix sort from the most significant byte of the weights on: a group
// of items is split by the first byte of the window in which they differ,
// one counting pass, and each part is sorted the same way; a group that
// agrees on the whole window moves the window sixteen bytes on (reading
// those keys again), and one that agrees on the whole key is ordered by
// record number. Parts come out in index order, so each is appended to the
// result as soon as it is sorted.
class WeightSort {
 public:
  WeightSort(const EntryBuffer& entries, bool descending, bool unique)
      : entries_(entries),
        keyLength_(static_cast<std::size_t>(entries.keyLength())),
        descending_(descending),
        unique_(unique) {
    for (int b = 0; b < 256; ++b) {
      const std::uint8_t w = codepage::weight(static_cast<unsigned char>(b));
      table_[b] = descending ? static_cast<std::uint8_t>(255 - w) : w;
    }
  }

  std::vector<std::uint32_t> run() {
    const std::size_t n = entries_.size();
    items_.resize(n);
    spare_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      items_[i].index = static_cast<std::uint32_t>(i);
      items_[i].recno = entries_.recno(i);
    }
    load(items_.data(), n, 0);
    order_.reserve(n);
    sort(items_.data(), n, 0);
    return std::move(order_);
  }

 private:
  // Loads the window at `from` of each item's key.
  void load(SortItem* items, std::size_t n, std::size_t from) {
    constexpr std::size_t kFetchAhead = 8;
    for (std::size_t i = 0; i < n; ++i) {
      if (i + kFetchAhead < n) __builtin_prefetch(entries_.key(items[i + kFetchAhead].index).data() + from);
      const std::string_view key = entries_.key(items[i].index);
      items[i].head = word(key, from);
      items[i].next = word(key, from + 8);
    }
  }

  // The weights of eight bytes from `from` on, big-endian, zeros past the key.
  std::uint64_t word(std::string_view key, std::size_t from) const {
    std::uint64_t w = 0;
    if (from + 8 <= keyLength_) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(key.data() + from);
      for (std::size_t i = 0; i < 8; ++i) w = (w << 8) | table_[bytes[i]];
      return w;
    }
    for (std::size_t i = from; i < from + 8; ++i)
      w = (w << 8) | (i < keyLength_ ? table_[static_cast<unsigned char>(key[i])] : 0);
    return w;
  }

  void sort(SortItem* items, std::size_t n, std::size_t window) {
    for (;;) {
      if (n <= kSmallGroup) return sortSmall(items, n, window);
      std::uint64_t headDiff = 0, nextDiff = 0;
      for (std::size_t i = 1; i < n; ++i) {
        headDiff |= items[i].head ^ items[0].head;
        nextDiff |= items[i].next ^ items[0].next;
      }
      if (headDiff != 0 || nextDiff != 0) {
        const unsigned shift = headDiff != 0 ? 56 - (std::countl_zero(headDiff) / 8) * 8
                                             : 56 - (std::countl_zero(nextDiff) / 8) * 8;
        return split(items, n, window, headDiff != 0, shift);
      }
      if (window + kWindow >= keyLength_) return sameKey(items, n);
      window += kWindow;
      load(items, n, window);
    }
  }

  // One counting pass on the byte of the window at `shift` of head or next,
  // then each part sorted in turn.
  void split(SortItem* items, std::size_t n, std::size_t window, bool inHead, unsigned shift) {
    const auto byteOf = [&](const SortItem& item) {
      return static_cast<std::uint8_t>((inHead ? item.head : item.next) >> shift);
    };
    std::array<std::uint32_t, 257> start{};
    for (std::size_t i = 0; i < n; ++i) ++start[byteOf(items[i]) + 1u];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::array<std::uint32_t, 256> at;
    std::copy(start.begin(), start.end() - 1, at.begin());
    SortItem* out = spare_.data() + (items - items_.data());
    for (std::size_t i = 0; i < n; ++i) out[at[byteOf(items[i])]++] = items[i];
    std::memcpy(items, out, n * sizeof(SortItem));
    for (std::size_t b = 0; b < 256; ++b)
      if (start[b + 1] > start[b]) sort(items + start[b], start[b + 1] - start[b], window);
  }

  // The keys from the window on, by their weights: <0, 0, >0 (the
  // weights being a permutation, the first byte that differs decides).
  int compareKeys(const SortItem& a, const SortItem& b, std::size_t window) const {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.next != b.next) return a.next < b.next ? -1 : 1;
    const std::size_t from = window + kWindow;
    if (from >= keyLength_) return 0;
    const int c = codepage::compareN(entries_.key(a.index).data() + from, entries_.key(b.index).data() + from,
                                     keyLength_ - from);
    return descending_ ? -c : c;
  }

  void sortSmall(SortItem* items, std::size_t n, std::size_t window) {
    std::sort(items, items + n, [&](const SortItem& a, const SortItem& b) {
      const int c = compareKeys(a, b, window);
      return c != 0 ? c < 0 : a.recno < b.recno;
    });
    for (std::size_t i = 0; i < n; ++i) {
      const bool keyAsBefore = i > 0 && compareKeys(items[i - 1], items[i], window) == 0;
      emit(items[i], keyAsBefore, i > 0 ? items[i - 1].recno : 0);
    }
  }

  void sameKey(SortItem* items, std::size_t n) {
    std::sort(items, items + n, [](const SortItem& a, const SortItem& b) { return a.recno < b.recno; });
    for (std::size_t i = 0; i < n; ++i) emit(items[i], i > 0, i > 0 ? items[i - 1].recno : 0);
  }

  // Appends the item unless it repeats the one before it (`keyAsBefore`:
  // of the same key, whose record was `recnoBefore`).
  void emit(const SortItem& item, bool keyAsBefore, std::uint32_t recnoBefore) {
    if (keyAsBefore && (unique_ || item.recno == recnoBefore)) return;
    order_.push_back(item.index);
  }

  const EntryBuffer& entries_;
  std::size_t keyLength_;
  bool descending_;
  bool unique_;
  std::uint8_t table_[256];
  std::vector<SortItem> items_, spare_;
  std::vector<std::uint32_t> order_;
};

}  // namespace

std::vector<std::uint32_t> sortEntries(const EntryBuffer& entries, bool descending, bool unique) {
  return WeightSort(entries, descending, unique).run();
}

}  // namespace gm::table
