// BMP files built byte by byte for the tests: a picture given row by row
// from the top, written bottom-up with 24 bits a pixel, or with 8 bits and
// a palette of its colours. Rows are padded to four bytes as the format
// wants.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gm::testing {

using BmpPixel = std::array<std::uint8_t, 3>;  // red, green, blue
using BmpPicture = std::vector<std::vector<BmpPixel>>;

inline std::string bmpFile(const BmpPicture& picture, int bitsPerPixel) {
  const auto put = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  const int height = static_cast<int>(picture.size());
  const int width = height ? static_cast<int>(picture.front().size()) : 0;
  std::vector<BmpPixel> palette;
  if (bitsPerPixel == 8)
    for (const auto& row : picture)
      for (const BmpPixel& pixel : row)
        if (std::find(palette.begin(), palette.end(), pixel) == palette.end()) palette.push_back(pixel);
  const int rowBytes = (width * bitsPerPixel / 8 + 3) / 4 * 4;
  const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  const std::uint32_t size = offset + static_cast<std::uint32_t>(rowBytes * height);
  std::string out = "BM";
  put(out, size, 4);
  put(out, 0, 4);
  put(out, offset, 4);
  for (const std::uint32_t field : {40u, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)})
    put(out, field, 4);
  put(out, 1, 2);
  put(out, static_cast<std::uint32_t>(bitsPerPixel), 2);
  for (const std::uint32_t field : {0u, static_cast<std::uint32_t>(rowBytes * height), 2835u, 2835u,
                                    static_cast<std::uint32_t>(palette.size()), 0u})
    put(out, field, 4);
  for (const BmpPixel& colour : palette) out += {static_cast<char>(colour[2]), static_cast<char>(colour[1]), static_cast<char>(colour[0]), '\0'};
  for (int y = height - 1; y >= 0; --y) {
    std::string row;
    for (const BmpPixel& pixel : picture[static_cast<std::size_t>(y)]) {
      if (bitsPerPixel == 8)
        row += static_cast<char>(std::find(palette.begin(), palette.end(), pixel) - palette.begin());
      else
        row += {static_cast<char>(pixel[2]), static_cast<char>(pixel[1]), static_cast<char>(pixel[0])};
    }
    row.resize(static_cast<std::size_t>(rowBytes), '\0');
    out += row;
  }
  return out;
}

}  // namespace gm::testing
