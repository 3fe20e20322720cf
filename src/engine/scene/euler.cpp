/*
 * Converts between Euler angles in degrees and quaternions, reading the angles back from single
 * entries of the rotation matrix.
 */
#include "engine/scene/euler.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace tw {

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float NormalizeAngle(float degrees) {
  // fmod keeps the sign of its input: -450 gives -90, which the next step lifts to 270.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // fmod of a tiny negative value can land exactly on 360.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm is column-major: m[col][row].
  auto at = [&](int row, int col) { return static_cast<double>(m[col][row]); };
  // In Ry * Rx * Rz this entry is -sin(x); rounding can push it just past 1, where asin would
  // return NaN.
  const double sinX = std::clamp(-at(1, 2), -1.0, 1.0);
  double x = std::asin(sinX);
  double y;
  double z;
  // Near x = 90 or -90, cos(x) vanishes from both atan2 pairs and only a combination of y and z
  // remains: (90, 30, 10) comes back as about (90, 20, 0).
  if (std::abs(sinX) < 0.9999995) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: put the whole turn into y.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  auto deg = [](double r) { return NormalizeAngle(static_cast<float>(r * 180.0 / M_PI)); };
  return {deg(x), deg(y), deg(z)};
}

}  // namespace tw
