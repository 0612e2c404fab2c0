#include "platform/native/bmp_image.h"

#include <climits>
#include <memory>

// The one place stb's image reader is compiled, with the BMP decoder alone.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
// Larger pictures are refused before any pixel is allocated.
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace gm::native {

std::optional<RgbImage> decodeBmp(std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  constexpr int kChannels = 3;
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                            &height, &channels, kChannels),
      stbi_image_free);
  // A picture without pixels is no picture to draw.
  if (!pixels || width <= 0 || height <= 0) return std::nullopt;
  RgbImage image{width, height, {}};
  image.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * kChannels);
  return image;
}

}  // namespace gm::native
