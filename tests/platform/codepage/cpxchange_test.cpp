#include "platform/codepage/cpxchange.h"

#include <gtest/gtest.h>

namespace gm::codepage {
namespace {

using R = LetterRow;

TEST(Cpxchange, ConvertsBetweenRows) {
  struct Row {
    std::string text;
    R from;
    R to;
    std::string expected;
  };
  const Row rows[] = {
      // "Łódź" in PL852 and in Windows-1250, both ways.
      {"\x9D\xA2"
       "d\xAB",
       R::Pl852, R::Windows1250,
       "\xA3\xF3"
       "d\x9F"},
      {"\xA3\xF3"
       "d\x9F",
       R::Windows1250, R::Pl852,
       "\x9D\xA2"
       "d\xAB"},
      {"\x9D\xA2"
       "d\xAB",
       R::Pl852, R::Iso8859_2,
       "\xA3\xF3"
       "d\xBC"},
      {"\x9D\xA2"
       "d\xAB",
       R::Pl852, R::Mazovia,
       "\x9C\xA2"
       "d\xA6"},
      {"\x9D\xA2"
       "d\xAB",
       R::Pl852, R::Ascii, "Lodz"},
      // Box drawing: an em dash and a bar in Windows-1250.
      {"\xC4\xB3", R::Pl852, R::Windows1250, "\x97|"},
      // The ASCII row repeats z: it converts to its first position, ź.
      {"z", R::Ascii, R::Pl852, "\xAB"},
  };
  for (const auto& row : rows) {
    const Exchanged out = exchangeLetters(row.text, row.from, row.to);
    EXPECT_EQ(out.text, row.expected) << row.text;
    EXPECT_EQ(out.growth, 0);
  }
}

TEST(Cpxchange, AllTwentyCharactersSurviveARoundTrip) {
  const std::string pl852Row = "\xa5\x86\xa9\x88\xe4\xa2\x98\xab\xbe\xc4\xb3\xa4\x8f\xa8\x9d\xe3\xe0\x97\x8d\xbd";
  for (R via : {R::Windows1250, R::Mazovia}) {
    const std::string there = exchangeLetters(pl852Row, R::Pl852, via).text;
    EXPECT_NE(there, pl852Row);
    EXPECT_EQ(exchangeLetters(there, via, R::Pl852).text, pl852Row) << static_cast<int>(via);
  }
}

TEST(Cpxchange, IsoRowHoldsTheBarAndLAtOneByte) {
  // In ISO-8859-2 both ł and the kept box bar are byte B3; back in PL852
  // the first position wins, so the bar returns as ł.
  const std::string iso = exchangeLetters("\x88\xB3", R::Pl852, R::Iso8859_2).text;
  EXPECT_EQ(iso, "\xB3\xB3");
  EXPECT_EQ(exchangeLetters(iso, R::Iso8859_2, R::Pl852).text, "\x88\x88");
}

TEST(Cpxchange, OverstrikeFormGrowsByTwoPerLetter) {
  const Exchanged one = exchangeLetters("\xA5", R::Pl852, R::Overstrike);
  EXPECT_EQ(one.text, "a\x08,");
  EXPECT_EQ(one.growth, 2);
  const Exchanged word = exchangeLetters(
      "\x9D\xA2"
      "d\xAB",
      R::Pl852, R::Overstrike);
  EXPECT_EQ(word.text, "L\x08/o\x08'dz\x08'");
  EXPECT_EQ(word.growth, 6);
}

TEST(Cpxchange, TextWithoutPolishLettersIsUnchanged) {
  std::string text;
  for (int c = 0x20; c < 0x7F; ++c)
    if (c != '|') text += static_cast<char>(c);
  for (R from : {R::Windows1250, R::Pl852, R::Iso8859_2})
    for (R to : {R::Windows1250, R::Pl852, R::Iso8859_2}) EXPECT_EQ(exchangeLetters(text, from, to).text, text);
}

TEST(Cpxchange, RowNumbers) {
  for (int row : {1, 6}) EXPECT_TRUE(isLetterRow(row));
  for (int row : {0, 7, -1}) EXPECT_FALSE(isLetterRow(row));
}

}  // namespace
}  // namespace gm::codepage
