#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/decorations/i_stage_decoration_initializable.h"

namespace tw {

class SceneObject;
class Transform;

// A square that ripples outwards: the parent square grows, its child follows a moment
// later, then a pause, endlessly. param.Value / 10 seconds delay the first round.
class SquareRippleDecoration : public Component, public IStageDecorationInitializable {
 public:
  static constexpr float GROW_DURATION = 0.6f;
  static constexpr float CHILD_LAG = 0.2f;
  static constexpr float PAUSE = 1.6f;

  SquareRippleDecoration(Transform* parent = nullptr, Transform* child = nullptr);

  void Initialize(const StageDecorationParam& param) override;

 private:
  Ref<SceneObject> parent;
  Ref<SceneObject> child;
  TweenHandle loop;
};

}  // namespace tw
