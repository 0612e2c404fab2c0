/*
 * Builds print tokens from table positions or parameters and turns them back into positions and
 * eight-character texts. The enum values double as table positions, so most tokens convert by a
 * cast and an index; Width stands outside the table and is handled separately.
 */
#include "library/output/print_tokens.h"

#include <algorithm>

namespace gm::output {
namespace {

// The texts of positions 5..30, as the control-code table holds them.
constexpr const char* kTexts[] = {
    "~~NL    ", "~~NP    ", "~~W10   ", "~~W12   ", "~~W17   ", "~~W20   ", "~~BON   ", "~~BOFF  ", "~~DWON  ",
    "~~DWOFF ", "~~ULON  ", "~~ULOFF ", "~~ION   ", "~~IOFF  ", "~~SPSON ", "~~SPSOFF", "~~SBSON ", "~~SBSOFF",
    "~~CR    ", "~~SNSRF ", "~~ORATOR", "~~DRAFT ", "~~SF", "~~CF", "~~DSF   ", "~~DCF   "};

// Limits instead of wrapping: 300 becomes 255, where a plain cast would give 44.
std::uint8_t byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

std::string padded(std::string text) {
  text.resize(std::max<std::size_t>(text.size(), 8), ' ');
  return text;
}

}  // namespace

Token Token::at(int position) {
  // Out-of-range positions go to the nearest end: 3 gives NewLine and 31 gives DefaultColour, so
  // Width cannot come from here.
  position = std::clamp(position, kFirstTokenPosition, kLastTokenPosition);
  return Token{static_cast<TokenCode>(position), {}};
}

Token Token::width(int charactersPerInch) { return Token{TokenCode::Width, {byte(charactersPerInch), 0, 0}}; }

Token Token::fontSize(int points, int charactersPerInch) {
  return Token{TokenCode::FontSize, {byte(points), byte(charactersPerInch), 0}};
}

Token Token::colour(int red, int green, int blue) { return Token{TokenCode::Colour, {byte(red), byte(green), byte(blue)}}; }

int Token::position() const { return code == TokenCode::Width ? 0 : static_cast<int>(code); }

std::string Token::text() const {
  switch (code) {
    case TokenCode::Width:
      return padded("~~W" + std::to_string(parameters[0] % 100));
    case TokenCode::FontSize:
      // Parameters go in as raw bytes, not digits, so this text may hold unprintable characters.
      return padded(std::string("~~SF") + static_cast<char>(parameters[0]) + static_cast<char>(parameters[1]));
    case TokenCode::Colour:
      return padded(std::string("~~CF") + static_cast<char>(parameters[0]) + static_cast<char>(parameters[1]) +
                    static_cast<char>(parameters[2]));
    default:
      // BoldOn is 11, so index 6 gives "~~BON   ". Width's position 0 would fall before the table,
      // but its own case catches it.
      return padded(kTexts[position() - kFirstTokenPosition]);
  }
}

}  // namespace gm::output
