// Index masks: the condition fixes the positions the mask gives, compares
// them with variables holding the mask's characters (never the typed text
// inside the condition), and is empty when nothing is fixed.
#include <gtest/gtest.h>

#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "warehouse/cards/card_masks.h"

namespace gm::cards {
namespace {

using xbase::Value;

class IndexMask : public ::testing::Test {
 protected:
  // Whether the index passes the condition of the mask on a 6-character
  // index without a picture.
  bool matches(std::string_view mask, const std::string& index) {
    const MaskCondition condition = maskCondition(mask, "sww", "a", "", 6);
    xbase::MemvarStore& memvars = context_.memvars;
    memvars.assign("SWW", Value(index));
    for (const auto& [name, character] : condition.variables) memvars.assign(name, Value(character));
    return xbase::evaluate(".T." + condition.text).logicalOr(false);
  }

  xbase::Context context_;
  xbase::ContextScope scope_{context_};
};

TEST_F(IndexMask, FixedPositionsMustMatchAndWildcardsTakeAnything) {
  const struct {
    const char* index;
    bool matched;
  } cases[] = {{"ABC   ", true}, {"AXC   ", true}, {"ABCD  ", false}, {"ABD   ", false}, {"XBC   ", false}};
  for (const auto& c : cases) EXPECT_EQ(matches("A?C   ", c.index), c.matched) << c.index;
}

TEST_F(IndexMask, MaskWithoutAWildcardOrOnlyWildcardsGivesNoCondition) {
  for (const char* mask : {"ABC", "??????", ""}) EXPECT_EQ(maskCondition(mask, "sww", "a", "", 6).text, "") << mask;
}

TEST_F(IndexMask, TypedQuoteStaysAValueAndPictureSeparatorsAreNotCompared) {
  const MaskCondition quoted = maskCondition("A'?", "sww", "a", "", 6);
  EXPECT_EQ(quoted.text.find('\''), std::string::npos);
  EXPECT_TRUE(matches("A'?   ", "A'Z   "));
  // The picture puts "-" at position 3 by itself: that position is free.
  const MaskCondition separated = maskCondition("AB-?", "sww", "a", "##-#################", 6);
  EXPECT_EQ(separated.text, ".and.substr(sww,1,1)==a1.and.substr(sww,2,1)==a2");
}

}  // namespace
}  // namespace gm::cards
