#pragma once

#include <glm/glm.hpp>

namespace tw {

// The scene's light: one soft key light, a sky/ground ambient and a faint rim, so plain
// cubes read as solid.
struct RenderSettings {
  // Direction the key light travels: down and away, from the upper left of a camera that
  // looks along +x+z, so top, left and right faces read as three clear shades.
  glm::vec3 lightDirection{0.6f, -1.0f, 0.35f};
  glm::vec3 lightColor{1.0f, 0.97f, 0.92f};
  float lightIntensity = 0.8f;
  // Lets the light reach a little past the terminator, for softer shading.
  float wrap = 0.2f;
  // Cool from above, warm bounce from below.
  glm::vec3 ambientSky{0.30f, 0.32f, 0.36f};
  glm::vec3 ambientGround{0.36f, 0.34f, 0.33f};
  glm::vec3 rimColor{1.0f, 1.0f, 1.0f};
  // Rim strength of materials that do not set their own.
  float rimStrength = 0.18f;

  bool operator==(const RenderSettings&) const = default;
  static RenderSettings& I();
};

}  // namespace tw
