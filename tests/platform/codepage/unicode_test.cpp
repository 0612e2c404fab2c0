/*
 * Checks the code page tables and the conversions built on them: single bytes to code points and
 * back, PL852 text to UTF-8 and back, and recoding from one page to another. A code point that the
 * page lacks gives an empty optional in the single lookup, while the text conversions put a
 * question mark in its place and carry on.
 */
#include "platform/codepage/unicode.h"

#include <gtest/gtest.h>

namespace gm::codepage {
namespace {

constexpr CodePage kPages[] = {CodePage::Pl852, CodePage::Windows1250, CodePage::Iso8859_2};

TEST(Unicode, EveryByteOfEveryPageRoundTrips) {
  // A full round trip also proves that no two bytes of a page share a code point, since the way
  // back could then return just one of them.
  for (CodePage page : kPages)
    for (int b = 0; b < 256; ++b) {
      const auto back = fromUnicode(page, toUnicode(page, static_cast<unsigned char>(b)));
      ASSERT_TRUE(back.has_value()) << "page " << static_cast<int>(page) << " byte " << b;
      EXPECT_EQ(*back, b);
    }
}

TEST(Unicode, TablesHoldTheKnownGlyphs) {
  struct Row {
    CodePage page;
    unsigned char byte;
    char32_t codePoint;
  };
  // Bytes without a glyph of their own still need a code point: 0x81 is unassigned in Windows-1250
  // and maps to U+0081.
  const Row rows[] = {
      {CodePage::Pl852, 0x0A, 0x000A},       {CodePage::Pl852, 0x7F, 0x007F},
      {CodePage::Pl852, 0xA5, 0x0105},       {CodePage::Pl852, 0x9D, 0x0141},
      {CodePage::Pl852, 0xBD, 0x017B},       {CodePage::Pl852, 0xC4, 0x2500},
      {CodePage::Pl852, 0xB3, 0x2502},       {CodePage::Pl852, 0xFE, 0x25A0},
      {CodePage::Pl852, 0xFF, 0x00A0},       {CodePage::Pl852, 0x80, 0x00C7},
      {CodePage::Windows1250, 0xB9, 0x0105}, {CodePage::Windows1250, 0x80, 0x20AC},
      {CodePage::Windows1250, 0x81, 0x0081}, {CodePage::Windows1250, 0x97, 0x2014},
      {CodePage::Iso8859_2, 0xB1, 0x0105},   {CodePage::Iso8859_2, 0xA6, 0x015A},
  };
  for (const auto& row : rows) EXPECT_EQ(toUnicode(row.page, row.byte), row.codePoint) << int(row.byte);
  EXPECT_FALSE(fromUnicode(CodePage::Pl852, 0x20AC).has_value());
  EXPECT_FALSE(fromUnicode(CodePage::Pl852, 0x1F600).has_value());
}

// "Zażółć gęślą jaźń ŻÓŁĆ ĘŚĄ ŹŃ" in PL852.
const std::string kPolishPl852 = "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4 \xBD\xE0\x9D\x8F \xA8\x97\xA4 \x8D\xE3";

TEST(Unicode, PolishTextToUtf8AndBack) {
  const std::string utf8 = "Zażółć gęślą jaźń ŻÓŁĆ ĘŚĄ ŹŃ";
  EXPECT_EQ(utf8FromPl852(kPolishPl852), utf8);
  EXPECT_EQ(pl852FromUtf8(utf8), kPolishPl852);
  // The final d stands in a literal of its own because a hex escape takes in all hex digits that
  // follow, and d is one.
  EXPECT_EQ(pl852("Wystąpił błąd"),
            "Wyst\xA5pi\x88 b\x88\xA5"
            "d");
  EXPECT_EQ(pl852("plain ASCII\r\n"), "plain ASCII\r\n");
  EXPECT_EQ(utf8FromPl852("\xC4\xB3"), "─│");
}

TEST(Unicode, UnmappedAndMalformedUtf8BecomeQuestionMarks) {
  struct Row {
    std::string utf8;
    std::string pl852;
  };
  // One question mark stands for a whole character or a whole bad sequence, not for a byte: € has
  // three bytes in UTF-8 and gives one. 0xF5 can't start a sequence, so it and the 0x80 after it
  // count separately.
  const Row rows[] = {
      {"cena 5€", "cena 5?"},
      {"日本", "??"},
      {"x😀y", "x?y"},
      {"a\x80"
       "b",
       "a?b"},          // stray continuation byte
      {"a\xC5", "a?"},  // truncated sequence
      {"\xC5"
       "b",
       "?b"},                 // lead byte without continuation
      {"\xE0\x80\xAF", "?"},  // overlong form
      {"\xED\xA0\x80", "?"},  // surrogate
      {"\xF5\x80", "??"},     // lead byte beyond U+10FFFF
  };
  for (const auto& row : rows) EXPECT_EQ(pl852FromUtf8(row.utf8), row.pl852) << row.utf8;
}

TEST(Unicode, RecodeBetweenPagesKeepsPolishLettersAndMarksMissingOnes) {
  const std::string windows = recode(kPolishPl852, CodePage::Pl852, CodePage::Windows1250);
  EXPECT_EQ(windows.substr(0, 6), "Za\xBF\xF3\xB3\xE6");
  EXPECT_EQ(recode(windows, CodePage::Windows1250, CodePage::Pl852), kPolishPl852);
  const std::string iso = recode(kPolishPl852, CodePage::Pl852, CodePage::Iso8859_2);
  EXPECT_EQ(recode(iso, CodePage::Iso8859_2, CodePage::Pl852), kPolishPl852);
  // Box drawing has no place in Windows-1250.
  EXPECT_EQ(recode("\xC4-\xB3", CodePage::Pl852, CodePage::Windows1250), "?-?");
}

}  // namespace
}  // namespace gm::codepage
