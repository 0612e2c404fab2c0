// A block of memory for a large working set that is walked at random (the
// decoded pages of a big index): from 2 MB on it is aligned to 2 MB and the
// system is asked to back it with huge pages where it offers them
// (madvise MADV_HUGEPAGE), so that a walk through it misses the
// processor's address cache far less often. Smaller blocks are plain heap
// memory. The hint changes nothing a program can see but the speed; when
// the system declines it the block is ordinary memory.
//
// Used by the table layer's page memory (table/ntx_page_memory.h) and, as
// an allocator of standard containers, by the big arrays of an index
// build's sort, which every page of would otherwise cost a
// page fault of its own. A block owns its memory; moved, never copied.
// Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace gm::native {

// `bytes` of memory as a LargeBlock takes them; throws std::bad_alloc.
// Given back with std::free.
void* allocateLarge(std::size_t bytes);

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

// A standard allocator of such memory (vectors of a bulk job).
template <class T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { std::free(p); }
  template <class U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

}  // namespace gm::native
