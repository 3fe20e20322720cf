#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

namespace tw {

// How a mesh is shaded: a main colour (alpha below 1 draws it see-through) plus named float
// and colour properties. Properties the shader reads: FLOAT_RIM (rim light strength),
// FLOAT_UNLIT (1 = flat colour, no lighting), COLOR_EMISSION (added light), FLOAT_EDGE (width
// in world units of the lines drawn along a box mesh's edges; 0 or absent draws none) and
// COLOR_EDGE (their colour, alpha = how strongly they cover the face; a soft dark line when
// absent). Other names are free for components that read them.
class Material {
 public:
  static constexpr const char* FLOAT_RIM = "Rim";
  static constexpr const char* FLOAT_UNLIT = "Unlit";
  static constexpr const char* COLOR_EMISSION = "Emission";
  static constexpr const char* FLOAT_EDGE = "Edge";
  static constexpr const char* COLOR_EDGE = "EdgeColor";
  static constexpr glm::vec4 DEFAULT_EDGE_COLOR{0.16f, 0.14f, 0.20f, 0.30f};

  // The values the lit shader reads, kept beside the named properties so a frame of many
  // objects reads them without a lookup by name. Without its own rim a material takes the
  // scene's.
  struct Shading {
    glm::vec3 emission{0.0f};
    bool hasRim = false;
    float rim = 0.0f;
    float unlit = 0.0f;
    float edge = 0.0f;
    glm::vec4 edgeColor = DEFAULT_EDGE_COLOR;
  };

  Material() = default;
  explicit Material(glm::vec4 color) : color(color) {}

  const glm::vec4& Color() const { return color; }
  void SetColor(const glm::vec4& value) {
    color = value;
    ++changes;
  }
  bool IsTransparent() const { return color.a < 1.0f; }

  bool HasFloat(const std::string& name) const { return floats.count(name) > 0; }
  float GetFloat(const std::string& name, float fallback = 0.0f) const;
  void SetFloat(const std::string& name, float value);

  bool HasColor(const std::string& name) const { return colors.count(name) > 0; }
  glm::vec4 GetColor(const std::string& name, glm::vec4 fallback = glm::vec4(0.0f)) const;
  void SetColor(const std::string& name, const glm::vec4& value);

  const Shading& ShadingValues() const { return shading; }

  // Counts every change of any material, so a renderer may keep what it read from them while
  // it stands still.
  static uint64_t Changes() { return changes; }

 private:
  static inline uint64_t changes = 0;
  glm::vec4 color{1.0f};
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, glm::vec4, std::less<>> colors;
  Shading shading;
};

}  // namespace tw
