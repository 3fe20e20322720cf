#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace tw {

// Moves the select scene's camera rig between the group picker (height 0, the block unit in
// view) and the stage map (height 20, above it).
class StageSelectCameraMover : public Component {
 public:
  static constexpr float MOVE_DISTANCE = 20.0f;
  static constexpr double MOVE_DURATION = 0.3;

  void Initialize(bool isGroupSelect);
  void MoveUp();
  void MoveDown();
  const TweenHandle& Tween() const { return tween; }

 private:
  void Move(float distance);

  TweenHandle tween;
};

}  // namespace tw
