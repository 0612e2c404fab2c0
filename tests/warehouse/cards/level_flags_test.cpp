// The recompute flags of the price levels: which levels are offered, and
// the flags of the levels not offered kept when the dialog's are merged.
#include <gtest/gtest.h>

#include "warehouse/cards/level_flags.h"

namespace gm::cards {
namespace {

TEST(LevelFlags, LevelsOffered) {
  struct Case {
    std::array<std::string, kPriceLevels> rules;
    char method;
    LevelSwitches offered;
  } cases[] = {
      {{"DN", "HN", "DM", "N", "NN"}, 'M', {true, true, true, false, false}},
      {{"DN", "HN", "DM", "N", "NN"}, 'S', {false, true, true, false, false}},
      {{"N", "N", "DM", "N", ""}, 'M', {false, false, true, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(offeredLevels(c.rules, c.method), c.offered) << c.rules[0] << c.method;
}

TEST(LevelFlags, OnlyTheOfferedLevelsChange) {
  struct Case {
    const char* stored;
    LevelSwitches offered;
    LevelFlags chosen;
    const char* written;
  } cases[] = {
      // only level 3 offered: the stored flags of the others are kept
      {"1101101011", {false, false, true, false, false}, {{}, {false, false, true, false, false}}, "1101101111"},
      {"11111", {true, true, true, true, true}, {{true, false, true, false, true}, {}}, "1010100000"},
      {"", {false, true, false, false, false}, {{false, true}, {false, true}}, "0100001000"},
      {"1x1", {false, false, false, false, false}, {}, "1010000000"},  // anything but "1" is off
  };
  for (const Case& c : cases) EXPECT_EQ(mergeLevelFlags(c.stored, c.offered, c.chosen), c.written) << c.stored;
}

}  // namespace
}  // namespace gm::cards
