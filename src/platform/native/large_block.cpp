#include "platform/native/large_block.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <utility>

namespace gm::native {

LargeBlock::LargeBlock(std::size_t bytes) : size_(bytes) {
  if (bytes < kHugePage) {
    data_ = static_cast<char*>(std::malloc(bytes == 0 ? 1 : bytes));
  } else {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    data_ = static_cast<char*>(std::aligned_alloc(kHugePage, rounded));
    // Only a hint: without huge pages the block serves as it is.
    if (data_) ::madvise(data_, rounded, MADV_HUGEPAGE);
  }
  if (!data_) throw std::bad_alloc();
}

LargeBlock::~LargeBlock() { std::free(data_); }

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
