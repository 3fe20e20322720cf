#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer_event.h"

namespace tw {

class MoveButtonRotator;
class Transform;

// Turns the camera rig about the world vertical while the game view is dragged sideways: a
// drag across the whole window width turns it by 90 degrees times rotateSpeed. Each drag
// starts from the rig's rotation at its beginning, so the view follows the pointer without
// drift. It needs a raycast target on its object (the drag area) and checks no game state.
class CameraRotator : public Component, public IBeginDragHandler, public IDragHandler {
 public:
  CameraRotator(Transform* cameraTrans, MoveButtonRotator* moveButtonRotator,
                float rotateSpeed = 1.0f);

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

  float rotateSpeed = 1.0f;

 private:
  Transform* Rig() const;

  Ref<SceneObject> cameraObject;
  Ref<MoveButtonRotator> moveButtonRotator;
  glm::vec2 beginDragPos{0.0f};
  glm::quat cameraRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tw
