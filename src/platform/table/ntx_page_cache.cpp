/*
 * Carries out the changes to the cache's table and slots: add() gets a slot from freeSlot(), which
 * may evict a page for it, and then points the page's entry at that slot.
 */
#include "platform/table/ntx_page_cache.h"

namespace gm::table {

NtxPageCache::Entry* NtxPageCache::makeEntry(std::size_t run, std::uint32_t number) {
  if (run >= runs_.size()) runs_.resize(run + 1);
  // Reached only when entry() finds no run here, since a new array would wipe the places of pages
  // already cached.
  runs_[run] = std::make_unique<Entry[]>(kRunLength);
  return &runs_[run][number & (kRunLength - 1)];
}

void NtxPageCache::add(std::shared_ptr<NtxPage> page) {
  const std::size_t slot = freeSlot();
  *entry(page->offset(), true) = {page.get(), static_cast<std::uint32_t>(slot), true};
  slots_[slot] = std::move(page);
}

std::size_t NtxPageCache::freeSlot() {
  if (slots_.size() < capacity_) {
    slots_.emplace_back();
    return slots_.size() - 1;
  }
  // Two turns at most: the first may only take the marks off.
  for (std::size_t step = 0; step < 2 * slots_.size(); ++step) {
    const std::size_t at = hand_;
    hand_ = (hand_ + 1) % slots_.size();
    std::shared_ptr<NtxPage>& page = slots_[at];
    Entry& place = *entry(page->offset(), false);
    if (place.held || page.use_count() > 1 || page->dirty()) continue;
    if (place.used) {
      place.used = false;
      continue;
    }
    // An entry left filled would let look() return the page after it is gone.
    place = {};
    page.reset();
    return at;
  }
  slots_.emplace_back();
  return slots_.size() - 1;
}

void NtxPageCache::clear() {
  slots_.clear();
  runs_.clear();
  hand_ = 0;
}

}  // namespace gm::table
