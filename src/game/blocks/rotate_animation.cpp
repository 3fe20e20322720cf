#include "game/blocks/rotate_animation.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace tw {

void RotateAnimation::Awake() {
  // An endless loop of no length would spin within a single frame forever.
  if (!(duration > 0.0f)) {
    Log::Warning(
        fmt::format("RotateAnimation: duration {} is not positive: {}", duration, Object().Name()));
    return;
  }
  Tweens::LocalRotate(GetTransform(), angle, duration, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetLink(*this);
}

}  // namespace tw
