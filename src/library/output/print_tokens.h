// Print tokens: the device-independent codes a report puts between its
// texts - new line, new page, characters per inch, bold, double width,
// underline, italic, super- and subscript, typefaces, draft quality, and
// the PDF emulator's font size and colour. Each device turns a token into
// its own action: a drawing call on a page printer, an escape sequence of
// its driver on a text printer, a line or page end in a print file.
//
// Tokens are typed items, never text inside the report's data: a product
// name holding "~~NP" is printed as those four characters. Each token still
// has its classic eight-character text form ("~~BON   ", "~~W18   ") for
// the control-code table and for messages and tests.
//
// Positions 5 to 30 are the positions of the control-code table (see
// control_codes.h); `Width` (any number of characters per inch) has none.
// Plain values; safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace gm::output {

enum class TokenCode : std::uint8_t {
  NewLine = 5,
  NewPage,
  Cpi10,
  Cpi12,
  Cpi17,
  Cpi20,
  BoldOn,
  BoldOff,
  DoubleWidthOn,
  DoubleWidthOff,
  UnderlineOn,
  UnderlineOff,
  ItalicOn,
  ItalicOff,
  SuperscriptOn,
  SuperscriptOff,
  SubscriptOn,
  SubscriptOff,
  Courier,
  SansSerif,
  Orator,
  Draft,
  FontSize,       // PDF emulator: point size and characters per inch
  Colour,         // PDF emulator: red, green, blue
  DefaultFont,    // back to the printer record's size and width
  DefaultColour,  // back to black
  Width,          // "~~W" + one or two digits: that many characters per inch
};

inline constexpr int kFirstTokenPosition = 5;
inline constexpr int kLastTokenPosition = 30;

struct Token {
  TokenCode code = TokenCode::NewLine;
  // Width: characters per inch; FontSize: points, characters per inch;
  // Colour: red, green, blue.
  std::array<std::uint8_t, 3> parameters{};

  // The token of a table position 5..30 (parameters zero).
  static Token at(int position);
  static Token width(int charactersPerInch);
  static Token fontSize(int points, int charactersPerInch);
  static Token colour(int red, int green, int blue);

  // The table position (5..30); 0 for Width.
  int position() const;
  // The eight-character text form.
  std::string text() const;

  friend bool operator==(const Token&, const Token&) = default;
};

}  // namespace gm::output
