#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace tw {

// An orthographic camera looking along its transform's forward (+z), with +x to the right
// of the screen and +y up. It also carries the background: a vertical gradient.
class Camera : public Component {
 public:
  // Half the visible height, in world units.
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 backgroundTop{0.55f, 0.78f, 0.86f, 1.0f};
  glm::vec4 backgroundBottom{0.96f, 0.92f, 0.84f, 1.0f};

  // The first enabled camera, or null.
  static Camera* Main();

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::vec3 Forward() const;

  // Screen points are window pixels, y down, over a viewport of `screenSize`; the z of a
  // screen point is the distance in front of the camera.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 screenSize) const;
  // The same over the current window.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
