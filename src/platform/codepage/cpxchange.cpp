/*
 * Converts text byte by byte through two lookups: the source row's reverse table gives the byte's
 * position, and the target row gives the byte at that position. The reverse tables are built at
 * compile time from the letter rows, so a change to a row carries over by itself. A byte without a
 * position is copied as it is.
 */
#include "platform/codepage/cpxchange.h"

#include <array>
#include <cstdint>

namespace gm::codepage {
namespace {

constexpr int kPositions = 20;
constexpr int kRows = 6;
constexpr char kBackspace = '\x08';

using Row = std::array<std::uint8_t, kPositions>;

// Rows 1 to 6, one line each.
// clang-format off
constexpr std::array<Row, kRows> kLetters = {{
    {0xb9, 0xe6, 0xea, 0xb3, 0xf1, 0xf3, 0x9c, 0x9f, 0xbf, 0x97, 0x7c, 0xa5, 0xc6, 0xca, 0xa3, 0xd1, 0xd3, 0x8c, 0x8f, 0xaf},
    {0xa5, 0x86, 0xa9, 0x88, 0xe4, 0xa2, 0x98, 0xab, 0xbe, 0xc4, 0xb3, 0xa4, 0x8f, 0xa8, 0x9d, 0xe3, 0xe0, 0x97, 0x8d, 0xbd},
    {0x2c, 0x27, 0x2c, 0x2f, 0x27, 0x27, 0x27, 0x27, 0x27, 0xc4, 0xb3, 0x2c, 0x27, 0x2c, 0x2f, 0x27, 0x27, 0x27, 0x27, 0x27},
    {0x61, 0x63, 0x65, 0x6c, 0x6e, 0x6f, 0x73, 0x7a, 0x7a, 0xc4, 0xb3, 0x41, 0x43, 0x45, 0x4c, 0x4e, 0x4f, 0x53, 0x5a, 0x5a},
    {0xb1, 0xe6, 0xea, 0xb3, 0xf1, 0xf3, 0xb6, 0xbc, 0xbf, 0xc4, 0xb3, 0xa1, 0xc6, 0xca, 0xa3, 0xd1, 0xd3, 0xa6, 0xac, 0xaf},
    {0x86, 0x8d, 0x91, 0x92, 0xa4, 0xa2, 0x9e, 0xa6, 0xa7, 0xc4, 0xb3, 0x8f, 0x95, 0x90, 0x9c, 0xa5, 0xa3, 0x98, 0xa0, 0xa1},
}};
// clang-format on

constexpr int kNotFound = -1;

// For every row, the first position of each byte in it (or kNotFound).
constexpr auto kFirstPosition = [] {
  std::array<std::array<std::int8_t, 256>, kRows> first{};
  for (int row = 0; row < kRows; ++row) {
    first[row].fill(kNotFound);
    // Walking backwards lets the earliest position overwrite later ones. In the ASCII row 0x7a
    // stands at indexes 7 and 8; 7 remains, so z converts to 0xab in PL852.
    for (int pos = kPositions - 1; pos >= 0; --pos) first[row][kLetters[row][pos]] = static_cast<std::int8_t>(pos);
  }
  return first;
}();

// Rows are numbered from 1, arrays from 0.
int index(LetterRow row) { return static_cast<int>(row) - 1; }

}  // namespace

bool isLetterRow(int row) { return row >= 1 && row <= kRows; }

Exchanged exchangeLetters(std::string_view text, LetterRow from, LetterRow to) {
  const auto& positions = kFirstPosition[index(from)];
  const Row& target = kLetters[index(to)];
  const bool overstrike = to == LetterRow::Overstrike;
  Exchanged result;
  result.text.reserve(text.size());
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    const int pos = positions[static_cast<unsigned char>(c)];
    if (pos == kNotFound) {
      result.text += c;
    } else if (overstrike) {
      // One byte becomes three: 0xb9 from Windows-1250 gives 0x61, 0x08, 0x2c, so the growth is 2.
      result.text += static_cast<char>(kLetters[index(LetterRow::Ascii)][pos]);
      result.text += kBackspace;
      result.text += static_cast<char>(target[pos]);
      result.growth += 2;
    } else {
      result.text += static_cast<char>(target[pos]);
    }
  }
  return result;
}

}  // namespace gm::codepage
