/*
 * Copies a picture unscaled, pixel for pixel, with its corners rounded off by scaling each pixel's
 * alpha by its coverage.
 */
#include "card_painter.h"

#include <algorithm>
#include <cmath>

namespace tw::art {

void Painter::Picture(const Image& picture, glm::ivec2 at, float radius) {
  // Coverage of the rounded rect per pixel, sampled 3x3 like the polygons.
  const glm::vec2 size(static_cast<float>(picture.width), static_cast<float>(picture.height));
  auto inside = [&](glm::vec2 p) {
    // q is how far p lies beyond the rectangle shrunk by the radius. In a 100x100 picture with
    // radius 20, the point (5, 5) gives (15, 15), whose length 21.2 exceeds 20, so it is cut off.
    const glm::vec2 q = glm::abs(p - size * 0.5f) - (size * 0.5f - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) <= radius;
  };
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      int hits = 0;
      for (int s = 0; s < SAMPLES * SAMPLES; ++s) {
        const glm::vec2 p(
            static_cast<float>(x) + (static_cast<float>(s % SAMPLES) + 0.5f) / SAMPLES,
            static_cast<float>(y) + (static_cast<float>(s / SAMPLES) + 0.5f) / SAMPLES);
        hits += inside(p) ? 1 : 0;
      }
      if (!hits) continue;
      const uint8_t* px = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
      const glm::vec4 c(px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f);
      Blend(at.x + x, at.y + y, c, static_cast<float>(hits) / (SAMPLES * SAMPLES));
    }
  }
}

}  // namespace tw::art
