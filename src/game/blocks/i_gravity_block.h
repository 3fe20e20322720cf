#pragma once

#include "engine/routine/routine.h"

namespace tw {

// A block that falls on its own. No kind implements it yet; kept for blocks that will.
class IGravityBlock {
 public:
  virtual ~IGravityBlock() = default;
  virtual Routine Gravity(int dist, float duration) = 0;
  virtual Routine FallOut(float duration) = 0;
};

}  // namespace tw
