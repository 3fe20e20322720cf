/*
 * Turns the title camera with the device's attitude, or with the first pointer when there is none.
 * Start records the camera's resting rotation and tries to enable the gyroscope; each Update
 * combines that rest with Attitude and moves the camera part of the way there. OnDestroy disables
 * the gyroscope only if Start enabled it.
 */
#include "title/title_gyro_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/gyroscope.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"

namespace tw {

TitleGyroController::TitleGyroController(Transform* cameraTransform)
    : cameraObject(cameraTransform ? &cameraTransform->Object() : nullptr) {}

glm::quat TitleGyroController::PointerTilt(glm::vec2 pointer, glm::vec2 window) {
  if (window.x <= 0.0f || window.y <= 0.0f) return {1, 0, 0, 0};
  // Runs from -1 at one edge to 1 at the other, clamped for a pointer outside. In a window 800
  // wide, x = 600 gives (600 - 400) / 400 = 0.5, half of POINTER_TILT.
  const glm::vec2 offset = glm::clamp((pointer - window * 0.5f) / (window * 0.5f), -1.0f, 1.0f);
  // Turning about the camera's own up and right axes: a pointer to the right looks right, a
  // pointer below the centre looks down.
  const glm::quat yaw = glm::angleAxis(glm::radians(-POINTER_TILT * offset.x), glm::vec3(0, 1, 0));
  const glm::quat pitch =
      glm::angleAxis(glm::radians(-POINTER_TILT * offset.y), glm::vec3(1, 0, 0));
  return yaw * pitch;
}

void TitleGyroController::Start() {
  if (SceneObject* camera = cameraObject.Get()) rest = camera->GetTransform().LocalRotation();
  Gyroscope& device = PlatformGyroscope();
  if (device.Enable()) gyroscope = &device;
}

glm::quat TitleGyroController::Attitude() const {
  if (gyroscope) {
    if (std::optional<glm::quat> attitude = gyroscope->Attitude()) return *attitude;
  }
  const std::vector<PointerState>& pointers = Engine::I().GetInput().Pointers();
  if (pointers.empty()) return {1, 0, 0, 0};
  const glm::ivec2 window = Platform::I().WindowSize();
  return PointerTilt(pointers.front().position, glm::vec2(window));
}

void TitleGyroController::Update() {
  SceneObject* camera = cameraObject.Get();
  if (!camera) return;
  Transform& t = camera->GetTransform();
  // Built from the rest rotation, not the current one, so tilts do not add up from one update to
  // the next.
  const glm::quat target = rest * Attitude();
  // Normalised interpolation, as the view only ever moves a little.
  glm::quat q = t.LocalRotation();
  // q and -q are the same rotation; taking the one on the target's side makes the blend go the
  // short way round.
  if (glm::dot(q, target) < 0.0f) q = -q;
  t.SetLocalRotation(glm::normalize(q + (target - q) * FOLLOW_RATE));
}

void TitleGyroController::OnDestroy() {
  if (gyroscope) gyroscope->Disable();
  gyroscope = nullptr;
}

}  // namespace tw
