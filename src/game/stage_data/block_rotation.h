#pragma once

#include <glm/glm.hpp>

#include "game/stage_data/grid_pos.h"

namespace tw {

// The local rotation of the block in one cell (grid coordinates, margin included).
struct BlockRotation {
  GridPos Pos{0};
  glm::vec3 Angle{0.0f};  // Euler degrees

  bool operator==(const BlockRotation&) const = default;
};

}  // namespace tw
