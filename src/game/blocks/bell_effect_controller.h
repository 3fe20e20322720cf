#pragma once

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace tw {

// The ring that spreads from the goal at the end of a clear: it grows from nothing, fast
// then slowly, and removes its own object. It runs on game time, so it expands slowly
// while the game is slowed down.
class BellEffectController : public Component {
 public:
  static constexpr float FIRST_SCALE = 8.0f;
  static constexpr double FIRST_DURATION = 0.4;
  static constexpr float LAST_SCALE = 20.0f;
  static constexpr double LAST_DURATION = 1.0;

  const TweenHandle& Sequence() const { return sequence; }

 protected:
  void Awake() override;

 private:
  TweenHandle sequence;
};

}  // namespace tw
