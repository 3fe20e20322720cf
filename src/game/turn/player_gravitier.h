#pragma once

#include "engine/scene/component.h"

namespace tw {

// Gravity step of a turn: the body drops as far as the gravity rule allows, always in the same
// time; a body that drops out of the stage dies and the game is over.
class PlayerGravitier : public Component {
 public:
  static constexpr float GRAVITY_DURATION = 0.2f;

  Routine ExecuteGravityProcess();

 private:
  // Model update with its undo record.
  static void Gravity();
  // The fall on screen with its undo record.
  Routine PlayGravityAnim(int dist);
};

}  // namespace tw
