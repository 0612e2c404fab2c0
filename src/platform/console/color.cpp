/*
 * Translates between colour strings and Attr values. Parsing goes down in steps:
 * parseColorString() splits at commas, parseColorPair() at the slash, and parseSide() reads one
 * half. The halves are merged only after both are read, because a mark on either side affects the
 * whole pair. Formatting writes letters only, so a colour given as a number, "U", "I" or "X" comes
 * back in letter form.
 */
#include "platform/console/color.h"

#include <array>
#include <cctype>

namespace gm::console {

namespace {

// Indexed by the low three bits of a colour; the bright bit is written separately as "+" or "*".
constexpr std::array<std::string_view, 8> kLetters = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// One side of a pair. "+" and "*" may stand on either side: "+" always
// brightens the foreground and "*" the background.
struct Side {
  int color = 0;
  bool plus = false;
  bool star = false;
  bool inverse = false;
  bool blank = false;
};

// Letters are or-ed together, so "BG" is 1 | 2 = 3 and a repeated letter changes nothing. An empty
// side is black.
std::optional<Side> parseSide(std::string_view text) {
  Side side;
  std::string_view rest = trim(text);
  if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
    int n = 0;
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
      n = n * 10 + (rest.front() - '0');
      rest.remove_prefix(1);
      // Checked after each digit, so a long number is refused before it can overflow.
      if (n > 15) return std::nullopt;
    }
    side.color = n;
  }
  for (char c : rest) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
      case 'N': case ' ': break;
      case 'B': case 'U': side.color |= 1; break;
      case 'G': side.color |= 2; break;
      case 'R': side.color |= 4; break;
      case 'W': side.color |= 7; break;
      case 'I': side.inverse = true; break;
      case 'X': side.blank = true; break;
      case '+': side.plus = true; break;
      case '*': side.star = true; break;
      default: return std::nullopt;
    }
  }
  return side;
}

}  // namespace

Attr& ColorSpec::operator[](ColorSlot slot) {
  switch (slot) {
    case ColorSlot::Standard: return standard;
    case ColorSlot::Enhanced: return enhanced;
    case ColorSlot::Border: return border;
    case ColorSlot::Background: return background;
    case ColorSlot::Unselected: break;
  }
  return unselected;
}

// The cast only lets the other overload be reused; it changes nothing, and the result is returned
// as a copy.
Attr ColorSpec::operator[](ColorSlot slot) const { return const_cast<ColorSpec&>(*this)[slot]; }

std::optional<Attr> parseColorPair(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  const auto slash = text.find('/');
  const auto fore = parseSide(text.substr(0, slash));
  // Without a slash the background is black: "W+" gives 15 on 0.
  const auto back = slash == std::string_view::npos ? std::optional<Side>(Side{}) : parseSide(text.substr(slash + 1));
  if (!fore || !back) return std::nullopt;
  // Blank wins over inverse, and both override any letters and marks.
  if (fore->blank || back->blank) return Attr{0, 0};
  if (fore->inverse || back->inverse) return Attr{0, 7};
  // "W+/B" gives 7 | 8 = 15 on 1; a number from 8 up already holds the bright bit.
  const int fg = fore->color | (fore->plus || back->plus ? 8 : 0);
  const int bg = back->color | (fore->star || back->star ? 8 : 0);
  return Attr{static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

ColorSpec parseColorString(std::string_view text, const ColorSpec& base) {
  ColorSpec spec = base;
  int slot = 0;
  while (slot < 5) {
    const auto comma = text.find(',');
    // A skipped pair still uses up its slot: ",N/W" leaves standard alone and sets enhanced. Pairs
    // after the fifth are not read.
    if (auto attr = parseColorPair(text.substr(0, comma))) spec[static_cast<ColorSlot>(slot)] = *attr;
    ++slot;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return spec;
}

std::string formatColorPair(Attr attr) {
  std::string out(kLetters[attr.fg & 7]);
  if (attr.fg & 8) out += '+';
  out += '/';
  out += kLetters[attr.bg & 7];
  if (attr.bg & 8) out += '*';
  return out;
}

std::string formatColorString(const ColorSpec& spec) {
  std::string out;
  for (int slot = 0; slot < 5; ++slot) {
    if (slot > 0) out += ',';
    out += formatColorPair(spec[static_cast<ColorSlot>(slot)]);
  }
  return out;
}

}  // namespace gm::console
