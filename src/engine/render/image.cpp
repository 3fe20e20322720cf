/*
 * Moves pictures between disk and memory through stb, always as four bytes a pixel, and logs the
 * path when a call fails.
 */
#include "engine/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/log.h"

namespace tw {

bool WritePng(const std::filesystem::path& path, const Image& image) {
  // Empty is asked first, so only positive sizes reach the casts; a 2 x 3 picture then needs at
  // least 24 bytes, and surplus ones are ignored.
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) *
                                               static_cast<size_t>(image.height) * 4) {
    Log::Error("no picture to write to " + path.string());
    return false;
  }
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    Log::Error("cannot write the picture " + path.string());
    return false;
  }
  return true;
}

Image ReadImage(const std::filesystem::path& path) {
  Image image;
  int channels = 0;
  stbi_uc* data = stbi_load(path.string().c_str(), &image.width, &image.height, &channels, 4);
  if (!data) {
    Log::Error("cannot read the picture " + path.string() + ": " + stbi_failure_reason());
    return {};
  }
  // Widening the width first makes the whole product a size_t, so a large picture's byte count
  // does not overflow int.
  image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
  stbi_image_free(data);
  return image;
}

std::optional<glm::ivec2> ReadImageSize(const std::filesystem::path& path) {
  glm::ivec2 size(0);
  int channels = 0;
  if (!stbi_info(path.string().c_str(), &size.x, &size.y, &channels)) {
    Log::Error("cannot read the picture " + path.string() + ": " + stbi_failure_reason());
    return std::nullopt;
  }
  return size;
}

}  // namespace tw
