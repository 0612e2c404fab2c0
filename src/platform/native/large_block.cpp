/*
 * Chooses between malloc and an aligned, rounded-up allocation by size; both come from the C heap,
 * so std::free serves for either.
 */
#include "platform/native/large_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace gm::native {

void* allocateLarge(std::size_t bytes) {
  void* data = nullptr;
  if (bytes < LargeBlock::kHugePage) {
    // malloc(0) may return null, which would read as out of memory below.
    data = std::malloc(bytes == 0 ? 1 : bytes);
  } else {
    constexpr std::size_t kHugePage = LargeBlock::kHugePage;
    // aligned_alloc is given a multiple of the alignment: 3 MB becomes 4 MB, while size() still
    // reports the 3 MB asked for.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    data = std::aligned_alloc(kHugePage, rounded);
    // Only a hint: without huge pages the block serves as it is.
    if (data) ::madvise(data, rounded, MADV_HUGEPAGE);
  }
  if (!data) throw std::bad_alloc();
  return data;
}

LargeBlock::LargeBlock(std::size_t bytes) : data_(static_cast<char*>(allocateLarge(bytes))), size_(bytes) {}

LargeBlock::~LargeBlock() { std::free(data_); }

// The source is left null and empty, and freeing null does nothing.
LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace gm::native
