/*
 * Sets the rig's height at once or tweens it by a relative step; both complete the running tween
 * first.
 */
#include "select/stage_select_camera_mover.h"

#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"

namespace tw {

void StageSelectCameraMover::Initialize(bool isGroupSelect) {
  tween.Complete();
  glm::vec3 p = GetTransform().Position();
  p.y = isGroupSelect ? 0.0f : MOVE_DISTANCE;
  GetTransform().SetPosition(p);
}

void StageSelectCameraMover::MoveUp() {
  Move(MOVE_DISTANCE);
}

void StageSelectCameraMover::MoveDown() {
  Move(-MOVE_DISTANCE);
}

void StageSelectCameraMover::Move(float distance) {
  // Completed, not killed: the step is relative, so a move cut short would leave later heights off
  // by the remainder.
  tween.Complete();
  tween = Tweens::MoveY(GetTransform(), distance, MOVE_DURATION).SetRelative().SetLink(*this);
}

}  // namespace tw
