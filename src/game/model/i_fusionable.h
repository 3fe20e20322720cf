#pragma once

#include "game/stage_data/grid_pos.h"

namespace tw {

// A block that can be one half of a fused two-cube body.
class IFusionable {
 public:
  virtual ~IFusionable() = default;
  // True while not fused.
  virtual bool CanFusion() const = 0;
  // `direction` points from this block to its partner; a fused block ignores the call.
  virtual void Fusion(GridPos direction) = 0;
  // Does nothing when not fused.
  virtual void UnFusion() = 0;
};

}  // namespace tw
