#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace tw {

// Decorative spinner on parts of block templates: turns its object endlessly towards
// `angle` (Euler degrees, through the whole angle) every `duration` seconds, linearly.
class RotateAnimation : public Component {
 public:
  RotateAnimation(float duration, glm::vec3 angle) : duration(duration), angle(angle) {}

  float Duration() const { return duration; }
  const glm::vec3& Angle() const { return angle; }

 protected:
  void Awake() override;

 private:
  float duration;
  glm::vec3 angle;
};

}  // namespace tw
