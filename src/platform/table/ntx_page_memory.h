// Memory for the decoded pages of one open NTX file: slots of one size
// carved from blocks that grow with the number of pages held - the first
// ones small heap blocks, from 2 MB on blocks backed by huge pages
// (native/large_block.h), so that the descents of a big index, which touch
// a page at random on every level, seldom miss the processor's address
// cache. A slot let go serves the next page.
//
// NtxPageStore makes its pages with std::allocate_shared and a
// NtxPageAllocator over its memory; every shared pointer of a page keeps a
// copy of the allocator and with it the memory, so a page outliving its
// store is still given back safely. Not thread-safe: the pages of an index
// live in the thread that uses it.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "platform/native/large_block.h"

namespace gm::table {

class NtxPageMemory {
 public:
  // A slot of `bytes` (every request of a memory asks for one size; another
  // size comes from the heap).
  void* take(std::size_t bytes);
  void give(void* slot, std::size_t bytes) noexcept;

 private:
  static constexpr std::size_t kFirstSlots = 16;

  std::size_t slot_ = 0;
  std::vector<native::LargeBlock> blocks_;
  std::vector<void*> free_;
  char* next_ = nullptr;  // the unused rest of the newest block
  char* end_ = nullptr;
};

template <class T>
class NtxPageAllocator {
 public:
  using value_type = T;
  explicit NtxPageAllocator(std::shared_ptr<NtxPageMemory> memory) : memory_(std::move(memory)) {}
  template <class U>
  NtxPageAllocator(const NtxPageAllocator<U>& other) : memory_(other.memory()) {}

  T* allocate(std::size_t n) {
    if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
    return static_cast<T*>(memory_->take(sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n != 1) return ::operator delete(p);
    memory_->give(p, sizeof(T));
  }
  const std::shared_ptr<NtxPageMemory>& memory() const { return memory_; }
  template <class U>
  bool operator==(const NtxPageAllocator<U>& other) const {
    return memory_ == other.memory();
  }

 private:
  std::shared_ptr<NtxPageMemory> memory_;
};

}  // namespace gm::table
