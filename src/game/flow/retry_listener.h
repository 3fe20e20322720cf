#pragma once

#include "engine/scene/component.h"

namespace tw {

// The R key, or Y on a game controller, restarts the stage (the hub accepts it only in play, game
// over and cleared).
class RetryListener : public Component {
 protected:
  void Update() override;
};

}  // namespace tw
