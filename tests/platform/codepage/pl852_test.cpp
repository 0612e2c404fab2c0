/*
 * Checks how PL852 text is ordered and how its letters change case. The ordering rests on a weight
 * per byte, so the tests look at single weights as well as at whole texts. The block routines,
 * compareN and upperInPlace, are held against plain byte-by-byte versions of the same rule, so a
 * change that breaks a fast path shows up as a mismatch with the simple one.
 */
#include "platform/codepage/pl852.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace gm::codepage {
namespace {

// PL852 bytes of the Polish letters.
constexpr char kAo = '\xA5', kAO = '\xA4', kZdot = '\xBE', kZDOT = '\xBD', kZacute = '\xAB', kLl = '\x88',
               kLL = '\x9D';

TEST(Pl852Collation, PolishLettersFollowTheirBaseLetter) {
  std::vector<std::string> words = {"BA", std::string(1, kAO) + "A", "AZ", "ZZ", std::string(1, kZDOT),
                                    "a", std::string(1, kAo), "b", std::string(1, kZdot), std::string(1, kZacute),
                                    "z", "[", "~", std::string(1, kLL), "M", "L"};
  std::sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) { return compare(a, b) < 0; });
  // Plain byte order would put 0xA4 and 0xA5 after the whole ASCII range; by weight Ą falls
  // between A and B. It counts as a letter of its own and not as a variant of A, so "AZ" precedes
  // "ĄA".
  const std::vector<std::string> expected = {
      "AZ", std::string(1, kAO) + "A", "BA", "L", std::string(1, kLL), "M", "ZZ", std::string(1, kZDOT), "[",
      "a",  std::string(1, kAo),       "b",  "z", std::string(1, kZacute), std::string(1, kZdot), "~"};
  EXPECT_EQ(words, expected);
}

TEST(Pl852Collation, WeightsArePermutationAndPlainBytesKeepOrder) {
  // 256 bytes can fill 256 slots only if no two share a weight, so different bytes never compare
  // as equal.
  std::vector<bool> seen(256);
  for (int c = 0; c < 256; ++c) seen[weight(static_cast<unsigned char>(c))] = true;
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }));
  EXPECT_LT(weight(0x7B), weight(0x7F));
  EXPECT_LT(weight(0xFE), weight(0xFF));
  EXPECT_LT(weight('z'), weight(0x7B));
  EXPECT_LT(weight(static_cast<unsigned char>(kZdot)), weight(0x7B));
}

TEST(Pl852Collation, ShorterTextIsSmallerWhenPrefix) {
  EXPECT_LT(compare("AB", "ABC"), 0);
  EXPECT_GT(compare("ABC", "AB"), 0);
  EXPECT_EQ(compare("AB", "AB"), 0);
}

// Long texts that agree up to some byte and differ after it (any byte
// against any byte, at any place of a word): the first difference alone
// decides, by weight.
TEST(Pl852Collation, LongTextsCompareByTheirFirstDifference) {
  const auto byWeights = [](const std::string& a, const std::string& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return weight(static_cast<unsigned char>(a[i])) < weight(static_cast<unsigned char>(b[i])) ? -1 : 1;
    return 0;
  };
  std::mt19937 random(12);
  for (int round = 0; round < 20000; ++round) {
    const std::size_t length = 1 + random() % 70;
    std::string a(length, ' ');
    for (char& c : a) c = static_cast<char>(random() % 256);
    std::string b = a;
    const std::size_t at = random() % length;
    // The new byte at this place may equal the old one by chance, so the first difference can lie
    // further on or be missing; the expected result therefore comes from byWeights and not from
    // the position.
    for (std::size_t i = at; i < length; ++i) b[i] = static_cast<char>(random() % 256);
    ASSERT_EQ(compareN(a.data(), b.data(), length), byWeights(a, b)) << "length " << length << " at " << at;
    ASSERT_EQ(compareN(b.data(), a.data(), length), -byWeights(a, b));
    // The position can be 0, so an empty range must compare as equal.
    ASSERT_EQ(compareN(a.data(), b.data(), at), 0);
  }
}

// Every byte, at every place of a text long enough for the word-wide
// path and its tail, between plain letters and between Polish ones.
TEST(Pl852Case, UpperInPlaceMatchesTheBytewiseMapping) {
  for (const char filler : {'a', 'Z', '0', static_cast<char>(0xA5)}) {
    for (int c = 0; c < 256; ++c) {
      // 19 is no multiple of 4, 8 or 16, so a tail remains for any of these word sizes; with
      // 8-byte steps, places 16 to 18 are the tail.
      for (std::size_t at = 0; at < 19; ++at) {
        std::string text(19, filler);
        text[at] = static_cast<char>(c);
        std::string expected = text;
        for (char& e : expected) e = toUpper(e);
        upperInPlace(text.data(), text.size());
        ASSERT_EQ(text, expected) << "byte " << c << " at " << at;
      }
    }
  }
}

TEST(Pl852Case, MapsOnlyLatinAndPolishLetters) {
  // 0x81 and 0x9A are ü and Ü in code page 852; neither changes, as they are not Polish letters.
  EXPECT_EQ(upper(std::string("za") + kLl + kZdot + "\x81"), std::string("ZA") + kLL + kZDOT + "\x81");
  EXPECT_EQ(lower(std::string("ZA") + kLL + kAO + "\x9A"), std::string("za") + kLl + kAo + "\x9A");
  EXPECT_TRUE(isAlpha(kZacute));
  EXPECT_FALSE(isAlpha('1'));
}

}  // namespace
}  // namespace gm::codepage
