#include "common/kit/vector_extensions.h"

#include <cfenv>
#include <climits>
#include <cmath>

namespace tw::VectorExtensions {

int RoundToInt(double value) {
  // Ties to even needs the default rounding mode; put back whatever the caller had.
  const int previous = std::fegetround();
  if (previous != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  if (previous != FE_TONEAREST) std::fesetround(previous);
  // What a hardware conversion gives for values it cannot represent.
  if (!(rounded >= static_cast<double>(INT_MIN) && rounded <= static_cast<double>(INT_MAX))) {
    return INT_MIN;
  }
  return static_cast<int>(rounded);
}

glm::ivec2 RoundToInt(const glm::vec2& origin) {
  return {RoundToInt(static_cast<double>(origin.x)), RoundToInt(static_cast<double>(origin.y))};
}

glm::ivec3 RoundToInt(const glm::vec3& origin) {
  return {RoundToInt(static_cast<double>(origin.x)), RoundToInt(static_cast<double>(origin.y)),
          RoundToInt(static_cast<double>(origin.z))};
}

}  // namespace tw::VectorExtensions
