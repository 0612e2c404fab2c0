#include "platform/table/ntx_page_memory.h"

#include <algorithm>
#include <cstddef>

namespace gm::table {

// Each block holds as many slots as the blocks before it together (the
// first kFirstSlots); one that would reach half a huge page takes a whole
// one, and so do the blocks after it.
void* NtxPageMemory::take(std::size_t bytes) {
  if (slot_ == 0) slot_ = (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
  if (bytes > slot_) return ::operator new(bytes);
  if (!free_.empty()) {
    void* slot = free_.back();
    free_.pop_back();
    return slot;
  }
  if (next_ == end_) {
    std::size_t held = 0;
    for (const native::LargeBlock& block : blocks_) held += block.size() / slot_;
    std::size_t bytes = std::max(held, kFirstSlots) * slot_;
    if (2 * bytes >= native::LargeBlock::kHugePage) bytes = std::max(native::LargeBlock::kHugePage, slot_);
    blocks_.emplace_back(bytes);
    next_ = blocks_.back().data();
    end_ = next_ + bytes / slot_ * slot_;
  }
  void* slot = next_;
  next_ += slot_;
  return slot;
}

void NtxPageMemory::give(void* slot, std::size_t bytes) noexcept {
  if (bytes > slot_) return ::operator delete(slot);
  try {
    free_.push_back(slot);
  } catch (...) {
    // Without room to note it the slot is only lost to reuse.
  }
}

}  // namespace gm::table
