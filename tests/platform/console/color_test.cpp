/*
 * Checks the parsing of colour strings into attributes and their formatting back to letters,
 * including bad and empty parts.
 */
#include "platform/console/color.h"

#include <gtest/gtest.h>

namespace gm::console {
namespace {

struct PairCase {
  const char* text;
  int fg, bg;
};

TEST(ColorPair, ParsesLettersBrightnessAndSpecials) {
  // The letters add up, with B as 1, G as 2 and R as 4, and brightness adds 8: GR+/RB gives 4+2+8
  // = 14 on 4+1 = 5. A star brightens the background even when it stands in the foreground part,
  // as in *N/W.
  const PairCase cases[] = {
      {"W/N", 7, 0},   {"W+/B", 15, 1}, {"N/W", 0, 7},    {"n+/w*", 8, 15}, {"BG/R", 3, 4},
      {"GR+/RB", 14, 5}, {"B+/W*", 9, 15}, {"*N/W", 0, 15}, {"+W/B", 15, 1}, {" W / B ", 7, 1},
      {"U/N", 1, 0},   {"I", 0, 7},     {"X/W", 0, 0},    {"15/1", 15, 1}, {"W", 7, 0},
      {"RG/N", 6, 0},
  };
  for (const auto& c : cases) {
    const auto attr = parseColorPair(c.text);
    ASSERT_TRUE(attr.has_value()) << c.text;
    EXPECT_EQ(*attr, (Attr{static_cast<std::uint8_t>(c.fg), static_cast<std::uint8_t>(c.bg)})) << c.text;
  }
  for (const char* bad : {"", "  ", "Q/N", "W/Z", "16/1"}) EXPECT_FALSE(parseColorPair(bad).has_value()) << bad;
}

TEST(ColorString, FillsSlotsInOrderAndKeepsTheBaseForEmptyOrBadParts) {
  // The third part is empty and the fourth names no colour, yet both use up their slot, so N/BG*
  // still lands in unselected.
  const ColorSpec spec = parseColorString("N+/W*, B+/W*,,bad,N/BG*");
  EXPECT_EQ(spec.standard, (Attr{8, 15}));
  EXPECT_EQ(spec.enhanced, (Attr{9, 15}));
  EXPECT_EQ(spec.border, ColorSpec{}.border);
  EXPECT_EQ(spec.background, ColorSpec{}.background);
  EXPECT_EQ(spec.unselected, (Attr{0, 11}));

  ColorSpec base;
  base.enhanced = Attr{14, 4};
  const ColorSpec partial = parseColorString("W/B", base);
  EXPECT_EQ(partial.standard, (Attr{7, 1}));
  EXPECT_EQ(partial.enhanced, (Attr{14, 4}));
}

TEST(ColorString, FormatsBackToLetters) {
  EXPECT_EQ(formatColorPair(Attr{15, 1}), "W+/B");
  EXPECT_EQ(formatColorPair(Attr{0, 11}), "N/BG*");
  const std::string text = "W+/B,N/W,N/N,N/N,GR+/RB*";
  EXPECT_EQ(formatColorString(parseColorString(text)), text);
}

}  // namespace
}  // namespace gm::console
