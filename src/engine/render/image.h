#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace tw {

// 8-bit RGBA pixels, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
};

// Writes a PNG; false (and a logged message naming the file) when it cannot.
bool WritePng(const std::filesystem::path& path, const Image& image);
// Reads a PNG (or any image stb reads) as RGBA; an empty image and a message on failure.
Image ReadImage(const std::filesystem::path& path);
// The width and height from the file's header alone, nothing decoded; nothing and a message
// when it is no picture.
std::optional<glm::ivec2> ReadImageSize(const std::filesystem::path& path);

}  // namespace tw
