#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/image.h"

namespace tw {

// Pixels for the UI, kept on the CPU side; the renderer uploads them and uploads again
// whenever the version changes (a glyph atlas that gained glyphs).
class Texture {
 public:
  enum class Format {
    Rgba8,
    // Coverage only: drawn as white with this alpha (glyphs).
    Alpha8,
  };

  Texture(int width, int height, Format format);
  static std::shared_ptr<Texture> FromImage(const Image& image);

  uint64_t Id() const { return id; }
  uint32_t Version() const { return version; }
  void MarkChanged() { ++version; }
  int Width() const { return width; }
  int Height() const { return height; }
  Format GetFormat() const { return format; }
  // Rows top first; 4 bytes a pixel for Rgba8, 1 for Alpha8.
  std::vector<uint8_t>& Pixels() { return pixels; }
  const std::vector<uint8_t>& Pixels() const { return pixels; }

  // Linear filtering; false for pixel art.
  bool smooth = true;

 private:
  uint64_t id;
  uint32_t version = 1;
  int width;
  int height;
  Format format;
  std::vector<uint8_t> pixels;
};

}  // namespace tw
