#pragma once

#include <functional>

#include "engine/scene/component.h"

namespace tw {

// Shows the running stage: every block rises at once, the player cube pops in after the
// blocks have settled, and `onComplete` runs when the pop-in ends.
class StageShower : public Component {
 public:
  static constexpr float PLAYER_SHOW_DELAY = 1.1f;

  void ShowStage(std::function<void()> onComplete);
};

}  // namespace tw
