#include "platform/table/ntx_build.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/table/ntx_page.h"
#include "platform/table/table_error.h"

namespace gm::table {
namespace {

// Asks the processor to fetch a key (on at most two cache lines as long
// as keys are not longer than one).
void prefetchKey(std::string_view key) {
  __builtin_prefetch(key.data());
  __builtin_prefetch(key.data() + key.size() - 1);
}

// Pages go out in offset order through a buffer of consecutive pages.
class PageSink {
 public:
  PageSink(native::File& file, const std::string& path, std::uint64_t first)
      : file_(file), path_(path), buffer_(kBufferPages * kNtxPageSize), nextOffset_(first) {}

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
  std::uint64_t nextOffset_;
};

// Fills the levels of the tree at once while the sorted entries stream by.
// Each level has as few pages as can hold its share of the keys, the keys
// spread evenly over them; an entry goes to a leaf unless a page above has
// just received a child and waits for the key that follows it.
class TreeWriter {
 public:
  TreeWriter(native::File& file, const std::string& path, const PageGeometry& geometry, std::size_t entryCount,
             std::uint64_t first)
      : sink_(file, path, first) {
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

std::uint32_t writeTree(native::File& file, const std::string& path, const PageGeometry& geometry,
                        const EntryBuffer& entries, const std::vector<std::uint32_t>& order, std::uint64_t first) {
  TreeWriter writer(file, path, geometry, order.size(), first);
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
