// The decoded pages of one open NTX file kept in memory, found by page
// number through a two-level table (no hashing, nothing moved on a hit),
// and let go in roughly least-recently-used order by a clock: a hit only
// marks its page used; when the cache is full a hand sweeps the pages,
// taking the marks off, and lets go of the first page that is unmarked,
// held by nobody else and without unwritten changes. When every page is
// held or changed the cache grows past its capacity instead.
//
// Memory: the pages, plus four bytes per page number in each run of 512
// page numbers that holds a cached page (at most 4 KB per 1 MB of file).
//
// Used by NtxPageStore. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/table/ntx_layout.h"
#include "platform/table/ntx_page.h"

namespace gm::table {

class NtxPageCache {
 public:
  explicit NtxPageCache(std::size_t capacity) : capacity_(capacity) {}

  // The cached page at the file offset (marked used), or null. The pointer
  // holds until the next add() or clear().
  const std::shared_ptr<NtxPage>* find(std::uint32_t offset) {
    const std::uint32_t* slot = entry(offset, false);
    if (!slot || *slot == 0) return nullptr;
    Slot& found = slots_[*slot - 1];
    found.used = true;
    return &found.page;
  }
  // Adds a page that is not cached yet.
  void add(std::shared_ptr<NtxPage> page);
  void clear();
  std::size_t size() const { return slots_.size(); }

 private:
  static constexpr unsigned kRunBits = 9;
  static constexpr std::uint32_t kRunLength = 1u << kRunBits;
  struct Slot {
    std::shared_ptr<NtxPage> page;
    bool used = false;
  };
  // Where the slot number (+ 1; 0 for none) of the page at the offset is
  // kept; null when its run has none and `make` is false.
  std::uint32_t* entry(std::uint32_t offset, bool make) {
    const std::uint32_t number = offset / kNtxPageSize;
    const std::size_t run = number >> kRunBits;
    if (run < runs_.size() && runs_[run]) return &runs_[run][number & (kRunLength - 1)];
    return make ? makeEntry(run, number) : nullptr;
  }
  std::uint32_t* makeEntry(std::size_t run, std::uint32_t number);
  // The slot of a page let go to make room, or a new slot.
  std::size_t freeSlot();

  std::size_t capacity_;
  std::vector<Slot> slots_;
  std::vector<std::unique_ptr<std::uint32_t[]>> runs_;  // by page number / kRunLength
  std::size_t hand_ = 0;
};

}  // namespace gm::table
