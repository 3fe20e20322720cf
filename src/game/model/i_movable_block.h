#pragma once

#include "engine/routine/routine.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// A block that moves with the player body (player cube, fusion block, lifted platform).
class IMovableBlock {
 public:
  virtual ~IMovableBlock() = default;
  // Relative move of the world position by `vec`; finishes when the tween completes.
  virtual Routine Move(GridPos vec, float duration) = 0;
  virtual void MoveImmediate(GridPos vec) = 0;
  // Absolute move of the world position to `pos`.
  virtual Routine MoveTo(GridPos pos, float duration) = 0;
  virtual void MoveImmediateTo(GridPos pos) = 0;
};

}  // namespace tw
