#pragma once

#include "common/services/scene_base.h"
#include "engine/scene/ref.h"
#include "game/stage_data/game_scene_argument.h"

namespace tw {

class GameLoader;

// The game scene's controller: hands the stage to the loader.
class GameScene : public SceneBase<GameScene, GameSceneArgument> {
 public:
  static constexpr const char* SCENE_NAME = GAME_SCENE_NAME;
  using Argument = GameSceneArgument;

  explicit GameScene(GameLoader* gameLoader = nullptr);
  void SetGameLoader(GameLoader* loader);

 protected:
  void OnStartScene(const Argument& argument) override;

 private:
  Ref<GameLoader> gameLoader;
};

}  // namespace tw
