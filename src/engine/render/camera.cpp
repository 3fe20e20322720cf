/*
 * Keeps a list of enabled cameras and does the orthographic maths between world, view, clip space
 * and window pixels. Enabling and disabling a camera edits the list that the main camera is taken
 * from. The two point conversions share one view matrix and one size rule, so they undo each other
 * for a viewport of non-zero size.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"

namespace tw {

namespace {
// Never freed: components may leave after static destruction began (the engine's own
// static teardown at exit).
std::vector<Camera*>& List() {
  static auto* list = new std::vector<Camera*>();
  return *list;
}

// A viewport without height, such as a minimised window, counts as square, which avoids a division
// by zero.
float Aspect(glm::vec2 size) {
  return size.y > 0 ? size.x / size.y : 1.0f;
}
}  // namespace

// Cameras stand in the order they were enabled, so one that is disabled and enabled again goes to
// the back.
Camera* Camera::Main() {
  return List().empty() ? nullptr : List().front();
}

void Camera::OnEnable() {
  List().push_back(this);
}

void Camera::OnDisable() {
  std::erase(List(), this);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // Scale plays no part in what a camera sees.
  const glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(glm::normalize(t.Rotation()));
  return glm::inverse(pose);
}

// Depth maps nearClip to -1 and farClip to 1: with 0.3 and 1000, z = 0.3 gives (0.6 - 1000.3) /
// 999.7 = -1. The lower bounds keep a zero size or an empty clip range from dividing by zero.
glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  const float halfH = std::max(orthographicSize, 1e-6f);
  const float halfW = halfH * aspect;
  const float depth = std::max(farClip - nearClip, 1e-6f);
  // View space has the camera looking along +z: nearer points get smaller depth.
  glm::mat4 p(1.0f);
  p[0][0] = 1.0f / halfW;
  p[1][1] = 1.0f / halfH;
  p[2][2] = 2.0f / depth;
  p[3][2] = -(farClip + nearClip) / depth;
  return p;
}

glm::vec3 Camera::Forward() const {
  return glm::normalize(GetTransform().Rotation() * glm::vec3(0, 0, 1));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const {
  const glm::vec3 view = glm::vec3(ViewMatrix() * glm::vec4(world, 1.0f));
  const float halfH = std::max(orthographicSize, 1e-6f);
  const float halfW = halfH * Aspect(size);
  const float x = (view.x / halfW * 0.5f + 0.5f) * size.x;
  // Flips y: with a half height of 5 and 600 pixels, view y 2.5 lands on row 150.
  const float y = (0.5f - view.y / halfH * 0.5f) * size.y;
  return {x, y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 size) const {
  const float halfH = std::max(orthographicSize, 1e-6f);
  const float halfW = halfH * Aspect(size);
  // A viewport side of zero puts the point at the middle of that axis.
  const float sx = size.x > 0 ? screen.x / size.x : 0.5f;
  const float sy = size.y > 0 ? screen.y / size.y : 0.5f;
  const glm::vec3 view{(sx * 2.0f - 1.0f) * halfW, (1.0f - sy * 2.0f) * halfH, screen.z};
  return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return WorldToScreenPoint(world, glm::vec2(Platform::I().WindowSize()));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ScreenToWorldPoint(screen, glm::vec2(Platform::I().WindowSize()));
}

}  // namespace tw
