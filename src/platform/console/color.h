// Colours of the cell screen and the xBase colour strings that name them.
//
// A cell's colour is an `Attr`: foreground and background 0..15 in the PC
// order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown,
// 7 light grey, 8..15 their bright forms). A colour string such as
// "W+/B,N/W,N/N,N/N,N/W" holds up to five pairs, which select the standard,
// enhanced, border, background and unselected colours (`ColorSpec`). A pair
// is "fore/back" made of the letters N B G BG R RB GR W (letters add up, so
// "BG" is cyan), "+" for a bright foreground, "*" for a bright background
// (the classic blink bit); "U" is underline (shown blue), "I" inverse
// (black on light grey), "X" blank (black on black); a number 0..15 is taken
// as the colour itself.
//
// Pure functions and value types; safe from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gm::console {

struct Attr {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(Attr, Attr) = default;
};

// The slots of a colour string, in their order in the string.
enum class ColorSlot { Standard, Enhanced, Border, Background, Unselected };

struct ColorSpec {
  Attr standard{7, 0};
  Attr enhanced{0, 7};
  Attr border{0, 0};
  Attr background{0, 0};
  Attr unselected{0, 7};

  Attr& operator[](ColorSlot slot);
  Attr operator[](ColorSlot slot) const;
};

// One pair ("W+/B"); nullopt when it is empty or not a colour.
std::optional<Attr> parseColorPair(std::string_view text);

// A colour string over `base`: each pair that is present and valid replaces
// its slot, an empty or bad pair keeps the slot of `base`.
ColorSpec parseColorString(std::string_view text, const ColorSpec& base = ColorSpec{});

// The pair as letters ("W+/B", "N/W*").
std::string formatColorPair(Attr attr);
// All five pairs joined by ",".
std::string formatColorString(const ColorSpec& spec);

}  // namespace gm::console
