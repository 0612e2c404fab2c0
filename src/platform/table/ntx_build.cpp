#include "platform/table/ntx_build.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/codepage/pl852.h"
#include "platform/table/ntx_page.h"
#include "platform/table/table_error.h"

namespace gm::table {
namespace {

// Keys are sorted by their collation weights (inverted for a descending
// order), then by record number. The weights of a key's first sixteen
// bytes ride in the sort item as two big-endian words, so most comparisons
// never look at the key itself; the rest of a long key is weighed when two
// heads are equal.
struct SortItem {
  std::uint64_t head, next;
  std::uint32_t index, recno;
};

class WeightedKeys {
 public:
  WeightedKeys(const EntryBuffer& entries, bool descending)
      : entries_(entries), keyLength_(static_cast<std::size_t>(entries.keyLength())), descending_(descending) {
    for (int b = 0; b < 256; ++b) {
      const std::uint8_t w = codepage::weight(static_cast<unsigned char>(b));
      table_[b] = descending ? static_cast<std::uint8_t>(255 - w) : w;
    }
  }

  SortItem item(std::uint32_t index) const {
    const std::string_view key = entries_.key(index);
    return {word(key, 0), word(key, 8), index, entries_.recno(index)};
  }
  // <0, 0, >0 over the keys' bytes after the first sixteen (the weights
  // being a permutation, the first byte that differs decides).
  int compareRest(const SortItem& a, const SortItem& b) const {
    if (keyLength_ <= kHeadBytes) return 0;
    const int c = codepage::compareN(entries_.key(a.index).data() + kHeadBytes,
                                     entries_.key(b.index).data() + kHeadBytes, keyLength_ - kHeadBytes);
    return descending_ ? -c : c;
  }
  bool less(const SortItem& a, const SortItem& b) const {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    if (const int c = compareRest(a, b)) return c < 0;
    return a.recno < b.recno;
  }
  bool sameKey(const SortItem& a, const SortItem& b) const {
    return a.head == b.head && a.next == b.next && compareRest(a, b) == 0;
  }

 private:
  static constexpr std::size_t kHeadBytes = 16;
  // The weights of eight bytes from `from` on, big-endian, zeros past the key.
  std::uint64_t word(std::string_view key, std::size_t from) const {
    std::uint64_t w = 0;
    for (std::size_t i = from; i < from + 8; ++i) w = (w << 8) | (i < keyLength_ ? table_[static_cast<unsigned char>(key[i])] : 0);
    return w;
  }

  const EntryBuffer& entries_;
  std::size_t keyLength_;
  bool descending_;
  std::uint8_t table_[256];
};

// Asks the processor to fetch a key (on at most two cache lines as long
// as keys are not longer than one).
void prefetchKey(std::string_view key) {
  __builtin_prefetch(key.data());
  __builtin_prefetch(key.data() + key.size() - 1);
}

// Byte k of an item's sixteen bytes of weights, the least significant first.
std::uint8_t weightByte(const SortItem& item, unsigned k) {
  const std::uint64_t word = k < 8 ? item.next : item.head;
  return static_cast<std::uint8_t>(word >> (8 * (k % 8)));
}

// Orders the items by their sixteen bytes of weights, keeping the order of
// items equal in them: one stable counting pass per byte, the least
// significant first, skipping the bytes that every item shares.
void sortByWeights(std::vector<SortItem>& items) {
  constexpr unsigned kBytes = 16;
  if (items.empty()) return;
  std::vector<std::array<std::uint32_t, 256>> counts(kBytes);
  for (const SortItem& item : items)
    for (unsigned k = 0; k < kBytes; ++k) ++counts[k][weightByte(item, k)];
  std::vector<SortItem> sorted(items.size());
  for (unsigned k = 0; k < kBytes; ++k) {
    std::array<std::uint32_t, 256>& count = counts[k];
    if (count[weightByte(items[0], k)] == items.size()) continue;
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) at += std::exchange(c, at);
    for (const SortItem& item : items) sorted[count[weightByte(item, k)]++] = item;
    items.swap(sorted);
  }
}

// Pages go out in offset order through a buffer of consecutive pages.
class PageSink {
 public:
  PageSink(native::File& file, const std::string& path) : file_(file), path_(path), buffer_(kBufferPages * kNtxPageSize) {}

  std::uint32_t write(const NtxPage& page) {
    if (nextOffset_ + kNtxPageSize > UINT32_MAX)
      failWith(tableError(xbase::GenCode::Limit, "Index file " + path_ + " is full", path_));
    page.encode(buffer_.data() + used_ * kNtxPageSize);
    ++used_;
    const auto offset = static_cast<std::uint32_t>(nextOffset_);
    nextOffset_ += kNtxPageSize;
    if (used_ == kBufferPages) flush();
    return offset;
  }

  void flush() {
    const std::uint64_t start = nextOffset_ - used_ * kNtxPageSize;
    check(file_.writeAt(start, buffer_.data(), used_ * kNtxPageSize), xbase::GenCode::Write, path_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kBufferPages = 256;
  native::File& file_;
  const std::string& path_;
  std::vector<unsigned char> buffer_;
  std::size_t used_ = 0;
  std::uint64_t nextOffset_ = kNtxPageSize;
};

// Fills the levels of the tree at once while the sorted entries stream by.
// Each level has as few pages as can hold its share of the keys, the keys
// spread evenly over them; an entry goes to a leaf unless a page above has
// just received a child and waits for the key that follows it.
class TreeWriter {
 public:
  TreeWriter(native::File& file, const std::string& path, const PageGeometry& geometry, std::size_t entryCount)
      : sink_(file, path) {
    const std::size_t m = static_cast<std::size_t>(geometry.maxItems);
    std::size_t entries = entryCount;  // entries on this level and above
    std::size_t pages;
    do {
      pages = (entries + m + 1) / (m + 1);
      const std::size_t keys = entries - (pages - 1);
      levels_.push_back({keys / pages, keys % pages, 0, NtxPage(geometry, 0), 0});
      entries = pages - 1;
    } while (pages > 1);
  }

  void add(std::string_view key, std::uint32_t recno) {
    Level& level = levels_[target_];
    level.page.insert(level.page.count(), level.pendingChild, recno, key);
    if (target_ != 0)
      target_ = 0;
    else if (level.page.count() == level.quota())
      close(0);
  }

  std::uint32_t finish() {
    if (root_ == 0) close(levels_.size() - 1);  // an empty index: the root leaf
    sink_.flush();
    return root_;
  }

 private:
  struct Level {
    std::size_t base, extra, closed;
    NtxPage page;
    std::uint32_t pendingChild;
    int quota() const { return static_cast<int>(base + (closed < extra ? 1 : 0)); }
  };

  void close(std::size_t index) {
    Level& level = levels_[index];
    const std::uint32_t offset = sink_.write(level.page);
    level.page.clear();
    level.pendingChild = 0;
    ++level.closed;
    if (index + 1 == levels_.size()) {
      root_ = offset;
      return;
    }
    Level& up = levels_[index + 1];
    if (up.page.count() == up.quota()) {
      up.page.setChild(up.page.count(), offset);
      close(index + 1);
    } else {
      up.pendingChild = offset;
      target_ = index + 1;
    }
  }

  PageSink sink_;
  std::vector<Level> levels_;  // leaves first
  std::size_t target_ = 0;
  std::uint32_t root_ = 0;
};

}  // namespace

EntryBuffer::EntryBuffer(int keyLength, const std::vector<IndexEntry>& entries) : EntryBuffer(keyLength) {
  reserve(entries.size());
  for (const IndexEntry& e : entries) add(e.key, e.recno);
}

std::vector<std::uint32_t> sortEntries(const EntryBuffer& entries, bool descending, bool unique) {
  const WeightedKeys weights(entries, descending);
  std::vector<SortItem> items;
  items.reserve(entries.size());
  for (std::uint32_t i = 0; i < entries.size(); ++i) items.push_back(weights.item(i));
  sortByWeights(items);
  // Runs of equal weights go by the rest of the key, then by record
  // number; only inside them can two entries be the same. Their keys are
  // fetched together first, being all over the buffer.
  const auto less = [&](const SortItem& a, const SortItem& b) { return weights.less(a, b); };
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (auto run = items.begin(); run != items.end();) {
    auto end = run + 1;
    while (end != items.end() && end->head == run->head && end->next == run->next) ++end;
    if (end - run > 1) {
      for (auto it = run; it != end; ++it) prefetchKey(entries.key(it->index));
      std::sort(run, end, less);
    }
    order.push_back(run->index);
    for (auto it = run + 1; it != end; ++it)
      if (!weights.sameKey(*(it - 1), *it) || (!unique && (it - 1)->recno != it->recno)) order.push_back(it->index);
    run = end;
  }
  return order;
}

std::uint32_t writeTree(native::File& file, const std::string& path, const PageGeometry& geometry,
                        const EntryBuffer& entries, const std::vector<std::uint32_t>& order) {
  TreeWriter writer(file, path, geometry, order.size());
  // The keys are taken in sorted order, all over the buffer: each is asked
  // for some entries ahead so that the wait for memory overlaps.
  constexpr std::size_t kFetchAhead = 16;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + kFetchAhead < order.size()) prefetchKey(entries.key(order[i + kFetchAhead]));
    writer.add(entries.key(order[i]), entries.recno(order[i]));
  }
  return writer.finish();
}

}  // namespace gm::table
