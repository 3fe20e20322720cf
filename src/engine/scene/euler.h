#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

// Euler angles in degrees, composed as R = Ry * Rx * Rz (z first, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Angles back out of a rotation, each in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& rotation);
// An angle in degrees moved into [0, 360).
float NormalizeAngle(float degrees);

}  // namespace tw
