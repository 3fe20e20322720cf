#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace tw {

// A cell of the stage grid: x, y (up), z. One cell is one world unit.
using GridPos = glm::ivec3;
// The fused partner's cell, present only while the player is fused.
using OptionalGridPos = std::optional<GridPos>;

}  // namespace tw
