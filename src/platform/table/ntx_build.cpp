#include "platform/table/ntx_build.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage/pl852.h"
#include "platform/table/ntx_page.h"
#include "platform/table/table_error.h"

namespace gm::table {
namespace {

// Keys are sorted as collation weights (inverted for a descending order),
// so plain byte comparison gives the order; the first eight weights ride
// in the sort item to spare most comparisons a trip to the key buffer.
struct SortItem {
  std::uint64_t prefix;
  std::uint32_t recno;
  std::uint32_t index;
};

class WeightedKeys {
 public:
  WeightedKeys(const std::vector<IndexEntry>& entries, int keyLength, bool descending)
      : keyLength_(static_cast<std::size_t>(keyLength)), weights_(entries.size() * keyLength_) {
    unsigned char* out = weights_.data();
    for (const IndexEntry& e : entries)
      for (std::size_t i = 0; i < keyLength_; ++i) {
        const std::uint8_t w = codepage::weight(static_cast<unsigned char>(e.key[i]));
        *out++ = descending ? static_cast<unsigned char>(255 - w) : w;
      }
  }

  SortItem item(std::uint32_t index, std::uint32_t recno) const {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) prefix = (prefix << 8) | (i < keyLength_ ? at(index)[i] : 0);
    return {prefix, recno, index};
  }

  // <0, 0, >0 over the weights after the prefix.
  int compareRest(const SortItem& a, const SortItem& b) const {
    return keyLength_ > 8 ? std::memcmp(at(a.index) + 8, at(b.index) + 8, keyLength_ - 8) : 0;
  }

 private:
  const unsigned char* at(std::uint32_t index) const { return weights_.data() + index * keyLength_; }
  std::size_t keyLength_;
  std::vector<unsigned char> weights_;
};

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

std::vector<std::uint32_t> sortEntries(const std::vector<IndexEntry>& entries, int keyLength, bool descending,
                                       bool unique) {
  const WeightedKeys weights(entries, keyLength, descending);
  std::vector<SortItem> items;
  items.reserve(entries.size());
  for (std::uint32_t i = 0; i < entries.size(); ++i) items.push_back(weights.item(i, entries[i].recno));
  std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (const int c = weights.compareRest(a, b)) return c < 0;
    return a.recno < b.recno;
  });
  std::vector<std::uint32_t> order;
  order.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      const SortItem& a = items[i - 1];
      const SortItem& b = items[i];
      const bool sameKey = a.prefix == b.prefix && weights.compareRest(a, b) == 0;
      if (sameKey && (unique || a.recno == b.recno)) continue;
    }
    order.push_back(items[i].index);
  }
  return order;
}

std::uint32_t writeTree(native::File& file, const std::string& path, const PageGeometry& geometry,
                        const std::vector<IndexEntry>& entries, const std::vector<std::uint32_t>& order) {
  TreeWriter writer(file, path, geometry, order.size());
  for (std::uint32_t index : order) writer.add(entries[index].key, entries[index].recno);
  return writer.finish();
}

}  // namespace gm::table
