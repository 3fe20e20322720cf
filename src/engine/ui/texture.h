#pragma once

#include <cstdint>
#include <functional>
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

  // Makes an Rgba8 texture's pixels; what is not of the texture's size leaves it clear.
  using Filler = std::function<std::vector<uint8_t>()>;

  Texture(int width, int height, Format format);
  static std::shared_ptr<Texture> FromImage(const Image& image);
  // An Rgba8 texture of a known size whose pixels are made the first time they are asked
  // for, or by Fill: a picture read from its file only when it is drawn or warmed.
  static std::shared_ptr<Texture> Deferred(int width, int height, Filler filler);

  uint64_t Id() const { return id; }
  uint32_t Version() const { return version; }
  void MarkChanged() { ++version; }
  int Width() const { return width; }
  int Height() const { return height; }
  Format GetFormat() const { return format; }
  // Rows top first; 4 bytes a pixel for Rgba8, 1 for Alpha8.
  std::vector<uint8_t>& Pixels() {
    Fill();
    return pixels;
  }
  const std::vector<uint8_t>& Pixels() const {
    Fill();
    return pixels;
  }
  // Makes deferred pixels now; false when they were made already.
  bool Fill() const;

  // Linear filtering; false for pixel art.
  bool smooth = true;

 private:
  uint64_t id;
  uint32_t version = 1;
  int width;
  int height;
  Format format;
  // Pixels are a cache of the filler's result, made on the first look.
  mutable std::vector<uint8_t> pixels;
  mutable Filler filler;
};

}  // namespace tw
