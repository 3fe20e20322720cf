/*
 * Converts horizontal drag distance into a rig rotation and passes the resulting yaw to the button
 * panel. OnBeginDrag must run first, because OnDrag measures from the position and rotation it
 * saved.
 */
#include "game/input/camera_rotator.h"

#include "engine/platform/platform.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "game/input/move_button_rotator.h"

namespace tw {

CameraRotator::CameraRotator(Transform* cameraTrans, MoveButtonRotator* moveButtonRotator,
                             float rotateSpeed)
    : rotateSpeed(rotateSpeed),
      cameraObject(cameraTrans ? &cameraTrans->Object() : nullptr),
      moveButtonRotator(moveButtonRotator) {}

Transform* CameraRotator::Rig() const {
  SceneObject* o = cameraObject.Get();
  return o ? &o->GetTransform() : nullptr;
}

void CameraRotator::OnBeginDrag(const PointerEventData& eventData) {
  beginDragPos = eventData.position;
  if (Transform* rig = Rig()) cameraRot = rig->Rotation();
}

void CameraRotator::OnDrag(const PointerEventData& eventData) {
  Transform* rig = Rig();
  if (!rig) return;
  const float width = static_cast<float>(Platform::I().WindowSize().x);
  if (width <= 0.0f) return;
  // Dragging 320 pixels in a 1280 pixel window gives 320 / 1280 * 90 = 22.5 degrees at speed 1.
  const float angle = (eventData.position.x - beginDragPos.x) / width * 90.0f * rotateSpeed;
  // Multiplying on the left applies the turn after cameraRot, so the rig's starting tilt is kept.
  rig->SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.0f, 1.0f, 0.0f)) * cameraRot);
  if (MoveButtonRotator* panel = moveButtonRotator.Get()) {
    panel->Rotate(QuatToEuler(rig->Rotation()).y);
  }
}

}  // namespace tw
