#pragma once

#include "engine/scene/component.h"

namespace tw {

// Drops the music's pitch on a game over (with the game-over sound) and restores it when
// play resumes (an undone game over) or the stage is left.
class GameOverSoundController : public Component {
 public:
  static constexpr float GAME_OVER_PITCH = 0.5f;
  static constexpr float DEFAULT_PITCH = 1.0f;

 protected:
  void Awake() override;
};

}  // namespace tw
