#pragma once

#include <glm/glm.hpp>

namespace tw::VectorExtensions {

// Each component rounded to the nearest integer, exact halves to the even neighbour
// (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). Turns rotated float positions back into grid cells.
// Infinity, NaN and values outside the int range give the smallest int.
int RoundToInt(double value);
glm::ivec2 RoundToInt(const glm::vec2& origin);
glm::ivec3 RoundToInt(const glm::vec3& origin);

}  // namespace tw::VectorExtensions
