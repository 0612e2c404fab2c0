// A block of memory for a large working set that is walked at random (the
// decoded pages of a big index): from 2 MB on it is aligned to 2 MB and the
// system is asked to back it with huge pages where it offers them
// (madvise MADV_HUGEPAGE), so that a walk through it misses the
// processor's address cache far less often. Smaller blocks are plain heap
// memory. The hint changes nothing a program can see but the speed; when
// the system declines it the block is ordinary memory.
//
// Used by the table layer's page memory (table/ntx_page_memory.h). A block
// owns its memory; moved, never copied. Safe from any thread.
#pragma once

#include <cstddef>

namespace gm::native {

class LargeBlock {
 public:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;

  // `bytes` of uninitialised memory; throws std::bad_alloc.
  explicit LargeBlock(std::size_t bytes);
  ~LargeBlock();
  LargeBlock(LargeBlock&& other) noexcept;
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace gm::native
