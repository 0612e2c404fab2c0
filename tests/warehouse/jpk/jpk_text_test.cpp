/*
 * Checks the text helpers behind the JPK file one by one, without a data set: conversion from code
 * page 852 to escaped UTF-8, rounding of amounts and quantities, and the forms of dates, tax
 * numbers and file names.
 */
#include "warehouse/jpk/jpk_text.h"

#include <gtest/gtest.h>

#include "warehouse/jpk/jpk_layout.h"

namespace gm::jpk {
namespace {

TEST(JpkText, ConvertsPl852ToEscapedUtf8) {
  const struct {
    std::string pl852, xml;
  } cases[] = {
      {"A&B <C>", "A&amp;B &lt;C&gt;"},
      {"\"x\" 'y'", "&quot;x&quot; &apos;y&apos;"},
      {"\xA5", "\xC4\x85"},               // ą
      {"\x97\x9D", "\xC5\x9A\xC5\x81"},   // ŚŁ
      {"a\xC4" "b\xB3\xDB" "c", "abc"},   // line drawing and blocks dropped
      {"x\x01y\x1Fz", "xyz"},             // control characters dropped
      {"a\tb\r\nc", "a\tb\r\nc"},          // but TAB, CR and LF kept
      {"\xF0\xFF", ""},                    // soft hyphen, no-break space
  };
  for (const auto& c : cases) EXPECT_EQ(xmlText(c.pl852), c.xml) << c.pl852;
}

TEST(JpkText, WritesAmountsAndQuantities) {
  EXPECT_EQ(amountText(1234.5), "1234.50");
  // In binary 2.675 lies slightly below the half, so plain rounding would give 2.67; the helper
  // must still round it up.
  EXPECT_EQ(amountText(2.675), "2.68");
  EXPECT_EQ(amountText(-0.001), "0.00");
  EXPECT_EQ(amountText(-12.345), "-12.35");
  EXPECT_EQ(quantityText(1.23456, 3), "1.235");
  EXPECT_EQ(quantityText(2, 0), "2");
  EXPECT_EQ(quantityText(0.1234567, 9), "0.123457");  // the file's type allows six places
  EXPECT_EQ(positionValue(1, 0.337) + positionValue(1, 0.337), 0.68);
}

TEST(JpkText, GivesNipDigitsAndFileNames) {
  EXPECT_EQ(withoutHyphens("123-456-78-90"), "1234567890");
  // Month as a letter, then day, hour, minute and the tens of the seconds: January, 15, 09, 30 and
  // the 4 of 47.
  EXPECT_EQ(proposedFileName(xbase::Date::fromYmd(2024, 1, 15), 9, 30, 47), "A1509304");
  EXPECT_EQ(proposedFileName(xbase::Date::fromYmd(2024, 12, 3), 23, 5, 9), "L0323050");
  EXPECT_EQ(dateText(xbase::Date::fromYmd(2024, 3, 9)), "2024-03-09");
}

}  // namespace
}  // namespace gm::jpk
