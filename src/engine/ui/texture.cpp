/*
 * Builds UI textures zeroed, copied from an image, or deferred, with the size known at once and
 * the pixels made when Pixels or Fill first needs them. Each takes its id from one atomic counter.
 */
#include "engine/ui/texture.h"

#include <algorithm>
#include <atomic>

namespace tw {

namespace {
std::atomic<uint64_t> nextId{1};
}

Texture::Texture(int w, int h, Format f)
    : id(nextId++), width(std::max(w, 0)), height(std::max(h, 0)), format(f) {
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) *
                    (format == Format::Rgba8 ? 4u : 1u),
                0);
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height, Filler filler) {
  // Built at 0 by 0 so no pixel memory is taken before Fill.
  auto t = std::make_shared<Texture>(0, 0, Format::Rgba8);
  t->width = std::max(width, 0);
  t->height = std::max(height, 0);
  t->filler = std::move(filler);
  return t;
}

bool Texture::Fill() const {
  if (!filler) return false;
  // Emptied before the call, so the filler runs once even if it looks at this texture's pixels
  // itself.
  const Filler fill = std::move(filler);
  filler = nullptr;
  pixels = fill();
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (pixels.size() != bytes) pixels.assign(bytes, 0);
  return true;
}

std::shared_ptr<Texture> Texture::FromImage(const Image& image) {
  if (image.Empty()) return nullptr;
  auto t = std::make_shared<Texture>(image.width, image.height, Format::Rgba8);
  const size_t bytes = t->pixels.size();
  std::copy_n(image.rgba.begin(), std::min(bytes, image.rgba.size()), t->pixels.begin());
  return t;
}

}  // namespace tw
