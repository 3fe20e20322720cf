#pragma once

#include "common/services/scene_base.h"
#include "engine/scene/ref.h"
#include "game/stage_data/id_set.h"

namespace tw {

class GameLoader;

// The game scene's argument: the stage to play.
struct GameSceneArgument {
  IdSet PlayingIdSet = IdSet::First();

  bool operator==(const GameSceneArgument&) const = default;
};

// The game scene's controller: hands the stage to the loader.
class GameScene : public SceneBase<GameScene, GameSceneArgument> {
 public:
  static constexpr const char* SCENE_NAME = "Game";
  using Argument = GameSceneArgument;

  explicit GameScene(GameLoader* gameLoader = nullptr);
  void SetGameLoader(GameLoader* loader);

 protected:
  void OnStartScene(const Argument& argument) override;

 private:
  Ref<GameLoader> gameLoader;
};

}  // namespace tw
