#pragma once

#include "engine/routine/routine.h"
#include "game/model/custom_action_timing.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// A block that reacts at a fixed moment of every turn (cutter, lift, spine, goal).
class ICustomActionBlock {
 public:
  virtual ~ICustomActionBlock() = default;
  // Inspects the models and acts when its condition holds. A block with nothing to do
  // must finish without waiting, so it never delays the turn.
  virtual Routine CheckAction(CustomActionTiming timing, GridPos direction) = 0;
};

}  // namespace tw
