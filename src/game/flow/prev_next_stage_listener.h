#pragma once

#include "engine/scene/component.h"

namespace tw {

// Development mode only: the bracket keys step to the previous or next stage, with Shift
// to the previous or next sub-stage, in any game state.
class PrevNextStageListener : public Component {
 protected:
  void Update() override;
};

}  // namespace tw
