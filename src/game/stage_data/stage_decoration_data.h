#pragma once

#include <string>

#include <glm/glm.hpp>

namespace tw {

// Handed to a decoration when it is initialised.
struct StageDecorationParam {
  int Value = 0;
  glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};

  bool operator==(const StageDecorationParam&) const = default;
};

// One decoration object: which template to make and where.
struct StageDecorationData {
  std::string Prefab;  // name of the registered template
  glm::vec3 Pos{0.0f};
  glm::vec3 Rot{0.0f};  // Euler degrees
  glm::vec3 Scale{1.0f};
  StageDecorationParam Param;

  bool operator==(const StageDecorationData&) const = default;
};

}  // namespace tw
