#pragma once

#include "game/model/rotate_model.h"

namespace tw {

// How far the body falls straight down after a tip, and whether it leaves the stage.
// Stateless; reads the body and the grid through ModelProvider.
class GravityModel {
 public:
  // Whole cells the body falls from where the player model has it now.
  int GetFallCount() const;
  // Some cube is at height 0 or lower.
  static bool IsFallOut(const BodyPosList& playerPosList);
  // The body after the fall.
  BodyPos GetGravitiedPos() const;

 private:
  static bool CanGravity(const BodyPosList& playerPosList);
};

}  // namespace tw
