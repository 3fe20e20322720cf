/*
 * Holds the camera's yaw as the panel's rotation, which the key and pad listeners read back to
 * choose directions.
 */
#include "game/input/move_button_rotator.h"

#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "game/state/game_state_handler.h"

namespace tw {

void MoveButtonRotator::Awake() {
  moveButtonRect = GetComponent<RectTransform>();
  GameStateHandler::OnInitializeEvent().Subscribe([this] { Rotate(0.0f); }).AddTo(*this);
}

// Absolute, not added, so repeated calls within a drag do not accumulate.
void MoveButtonRotator::Rotate(float angle) {
  GetTransform().SetRotation(EulerToQuat({0.0f, 0.0f, angle}));
}

float MoveButtonRotator::Angle() const {
  return GetTransform().EulerAngles().z;
}

}  // namespace tw
