// The decoded pages of one open NTX file kept in memory, found by page
// number through a two-level table (no hashing, nothing moved on a hit),
// and let go in roughly least-recently-used order by a clock: a hit only
// marks its page used; when the cache is full a hand sweeps the pages,
// taking the marks off, and lets go of the first page that is unmarked,
// not held (hold(), or a shared pointer outside the cache) and without
// unwritten changes. When every page is held or changed the cache grows
// past its capacity instead.
//
// Memory: the pages, plus sixteen bytes per page number in each run of 512
// page numbers that holds a cached page (at most 16 KB per 1 MB of file).
//
// Used by NtxPageStore. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/table/ntx_layout.h"
#include "platform/table/ntx_page.h"

namespace gm::table {

class NtxPageCache {
 public:
  explicit NtxPageCache(std::size_t capacity) : capacity_(capacity) {}

  // The cached page at the file offset (marked used), or null. The pointer
  // holds until the next add() or clear().
  NtxPage* look(std::uint32_t offset) {
    const Entry* found = hit(offset);
    return found ? found->page : nullptr;
  }
  // The same as the shared pointer the cache holds.
  const std::shared_ptr<NtxPage>* find(std::uint32_t offset) {
    const Entry* found = hit(offset);
    return found ? &slots_[found->slot] : nullptr;
  }
  // Keeps a cached page from being let go until release(); true when it
  // was not held yet.
  bool hold(std::uint32_t offset) {
    Entry& place = *entry(offset, false);
    return !std::exchange(place.held, true);
  }
  void release(std::uint32_t offset) { entry(offset, false)->held = false; }
  // Adds a page that is not cached yet.
  void add(std::shared_ptr<NtxPage> page);
  void clear();
  std::size_t size() const { return slots_.size(); }

 private:
  static constexpr unsigned kRunBits = 9;
  static constexpr std::uint32_t kRunLength = 1u << kRunBits;
  // A page number's place: the page (null for none), its slot, the
  // clock's mark and the hold, so that a hit reads one place besides the
  // page.
  struct Entry {
    NtxPage* page = nullptr;
    std::uint32_t slot = 0;
    bool used = false;
    bool held = false;
  };
  // The entry of the page at the offset; null when its run has none and
  // `make` is false.
  Entry* entry(std::uint32_t offset, bool make) {
    const std::uint32_t number = offset / kNtxPageSize;
    const std::size_t run = number >> kRunBits;
    if (run < runs_.size() && runs_[run]) return &runs_[run][number & (kRunLength - 1)];
    return make ? makeEntry(run, number) : nullptr;
  }
  Entry* makeEntry(std::size_t run, std::uint32_t number);
  // The entry of a cached page, marked used; null when it is not cached.
  Entry* hit(std::uint32_t offset) {
    Entry* found = entry(offset, false);
    if (!found || !found->page) return nullptr;
    found->used = true;
    return found;
  }
  // The slot of a page let go to make room, or a new slot.
  std::size_t freeSlot();

  std::size_t capacity_;
  std::vector<std::shared_ptr<NtxPage>> slots_;
  std::vector<std::unique_ptr<Entry[]>> runs_;  // by page number / kRunLength
  std::size_t hand_ = 0;
};

}  // namespace gm::table
