#pragma once

#include <vector>

#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/decorations/i_stage_decoration_initializable.h"

namespace tw {

class MeshRenderer;

// Square frames that fade in one after another, hold, then fade out while growing, in an
// endless loop. The frames are the flat meshes of the subtree that are active when the
// decoration is created.
class SquareFrameHoverDecoration : public Component, public IStageDecorationInitializable {
 public:
  static constexpr float FADE_IN_DURATION = 1.4f;
  static constexpr float SHOW_HOLD = 3.0f;
  static constexpr float FADE_OUT_DURATION = 0.6f;
  static constexpr float HIDE_HOLD = 2.0f;
  static constexpr float GROW = 0.3f;
  static constexpr float STAGGER = 0.8f;

  void Initialize(const StageDecorationParam& param) override;

 protected:
  void Awake() override;

 private:
  std::vector<Ref<MeshRenderer>> sprites;
  std::vector<TweenHandle> loops;
  std::vector<Subscription> timers;
};

}  // namespace tw
