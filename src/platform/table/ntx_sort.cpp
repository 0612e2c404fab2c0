// sortEntries() of the bulk index build (ntx_build.h): the entries of an
// order put in index order by a radix sort on their keys' collation weights.
#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <string_view>

#include "platform/codepage/pl852.h"
#include "platform/native/large_block.h"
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
    sort(items_.data(), n, 0, 0, std::nullopt);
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

  // The bytes in which the items of a group differ from its first item,
  // in head and in next.
  struct Spread {
    std::uint64_t head = 0, next = 0;
    bool none() const { return head == 0 && next == 0; }
  };

  Spread spreadOf(const SortItem* items, std::size_t n) const {
    Spread spread;
    for (std::size_t i = 1; i < n; ++i) {
      spread.head |= items[i].head ^ items[0].head;
      spread.next |= items[i].next ^ items[0].next;
    }
    return spread;
  }

  // `spread` is the group's when known (from the split that made it).
  void sort(SortItem* items, std::size_t n, std::size_t window, std::size_t depth, std::optional<Spread> spread) {
    for (;;) {
      if (n <= kSmallGroup) return sortSmall(items, n, window);
      if (!spread) spread = spreadOf(items, n);
      if (!spread->none()) {
        const bool inHead = spread->head != 0;
        const unsigned shift = 56 - (std::countl_zero(inHead ? spread->head : spread->next) / 8) * 8;
        return split(items, n, window, depth, inHead, shift);
      }
      if (window + kWindow >= keyLength_) return sameKey(items, n);
      window += kWindow;
      load(items, n, window);
      spread.reset();
    }
  }

  // One counting pass on the byte of the window at `shift` of head or next,
  // then the items go into the other buffer by that byte, each part's
  // spread noted on the way, and each part is sorted in turn there.
  void split(SortItem* items, std::size_t n, std::size_t window, std::size_t depth, bool inHead, unsigned shift) {
    const auto byteOf = [&](const SortItem& item) {
      return static_cast<std::uint8_t>((inHead ? item.head : item.next) >> shift);
    };
    std::array<std::uint32_t, 257> start{};
    for (std::size_t i = 0; i < n; ++i) ++start[byteOf(items[i]) + 1u];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    std::array<std::uint32_t, 256> at;
    std::copy(start.begin(), start.end() - 1, at.begin());
    if (spreads_.size() <= depth) spreads_.resize(depth + 1);
    std::array<Spread, 256>& spreads = spreads_[depth];
    SortItem* out = otherHalf(items);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint8_t b = byteOf(items[i]);
      const SortItem& first = out[start[b]];
      out[at[b]++] = items[i];
      Spread& spread = spreads[b];
      if (at[b] - 1 == start[b]) {
        spread = Spread{};
      } else {
        spread.head |= items[i].head ^ first.head;
        spread.next |= items[i].next ^ first.next;
      }
    }
    for (std::size_t b = 0; b < 256; ++b)
      if (start[b + 1] > start[b]) sort(out + start[b], start[b + 1] - start[b], window, depth + 1, spreads_[depth][b]);
  }

  // The same place in the other of the two buffers.
  SortItem* otherHalf(SortItem* items) {
    const bool inItems = items >= items_.data() && items < items_.data() + items_.size();
    return inItems ? spare_.data() + (items - items_.data()) : items_.data() + (items - spare_.data());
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
  // The items and the room they are split into, in turn: memory that costs
  // few page faults (native/large_block.h).
  std::vector<SortItem, native::LargeAllocator<SortItem>> items_, spare_;
  std::vector<std::array<Spread, 256>> spreads_;  // the parts' spreads of a split, by depth
  std::vector<std::uint32_t> order_;
};

}  // namespace

std::vector<std::uint32_t> sortEntries(const EntryBuffer& entries, bool descending, bool unique) {
  return WeightSort(entries, descending, unique).run();
}

}  // namespace gm::table
