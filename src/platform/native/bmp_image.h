// BMP pictures decoded into pixels for drawing: stb's image reader with only
// its BMP decoder (1-, 4- and 8-bit palettes, 16, 24 and 32 bits, RLE).
// Pixels come row by row from the top, three bytes (red, green, blue) each;
// an alpha channel is dropped.
//
// Thread-safe (no state of its own).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gm::native {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3 bytes
};

// The picture of a BMP file's bytes; nullopt for bytes that are not a BMP
// picture the decoder can read.
std::optional<RgbImage> decodeBmp(std::string_view bytes);

}  // namespace gm::native
