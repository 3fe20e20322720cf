#pragma once

#include "game/stage_data/id_set.h"

namespace tw {

// The game scene's name, for the rooms that open it without knowing its controller.
inline constexpr const char* GAME_SCENE_NAME = "Game";

// The game scene's argument: the stage to play.
struct GameSceneArgument {
  IdSet PlayingIdSet = IdSet::First();

  bool operator==(const GameSceneArgument&) const = default;
};

}  // namespace tw
