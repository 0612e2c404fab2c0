// The memo of texts keeps every key with its value through its growth and
// finds nothing for a key it was not given, however alike.
#include "warehouse/reports/text_memo.h"

#include <gtest/gtest.h>

#include <string>

namespace gm::reports {
namespace {

TEST(TextMemo, KeepsEveryKeyThroughGrowthAndKnowsNoOther) {
  TextMemo<int> memo;
  EXPECT_EQ(memo.find("A"), nullptr);
  const auto keyOf = [](int i) { return "IDX" + std::to_string(i) + std::string(i % 3 == 0 ? 17 : 0, ' '); };
  for (int i = 0; i < 5000; ++i) memo.add(keyOf(i), i);
  memo.add("", -1);
  EXPECT_EQ(memo.size(), 5001u);
  for (int i = 0; i < 5000; ++i) {
    const int* found = memo.find(keyOf(i));
    ASSERT_NE(found, nullptr) << keyOf(i);
    EXPECT_EQ(*found, i);
  }
  ASSERT_NE(memo.find(""), nullptr);
  EXPECT_EQ(*memo.find(""), -1);
  for (const char* unknown : {"IDX", "IDX5000", "IDX1 ", "IDX3", "idx1", " IDX1"}) EXPECT_EQ(memo.find(unknown), nullptr) << unknown;
}

}  // namespace
}  // namespace gm::reports
