// The stretch of a record a write carries: from the first byte that differs
// to the last, whatever the length and wherever the differences fall
// against the eight-byte steps.
#include "platform/table/changed_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace gm::table {
namespace {

TEST(ChangedBytes, SpansFromTheFirstDifferenceToTheLast) {
  for (const std::size_t length : {1u, 7u, 8u, 9u, 16u, 17u, 116u}) {
    const std::string before(length, 'a');
    EXPECT_TRUE(changedBytes(before.data(), before.data(), length).empty()) << length;
    for (std::size_t first = 0; first < length; ++first) {
      for (std::size_t last = first; last < length; ++last) {
        std::string now = before;
        now[first] = 'b';
        now[last] = 'c';
        const ByteStretch changed = changedBytes(now.data(), before.data(), length);
        EXPECT_EQ(changed.from, first) << length << ": " << first << ".." << last;
        EXPECT_EQ(changed.to, last + 1) << length << ": " << first << ".." << last;
      }
    }
  }
}

}  // namespace
}  // namespace gm::table
