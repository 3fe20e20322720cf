/*
 * Passes the scene's argument to the game loader when the scene starts.
 */
#include "game/flow/game_scene.h"

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "game/flow/game_loader.h"

namespace tw {

GameScene::GameScene(GameLoader* gameLoader) : gameLoader(gameLoader) {}

void GameScene::SetGameLoader(GameLoader* loader) {
  gameLoader = loader;
}

void GameScene::OnStartScene(const Argument& argument) {
  // The loader must be set by now; without one no stage is loaded.
  if (!Require(gameLoader, "GameLoaderがありません")) return;
  Log::Info("Game: " + argument.PlayingIdSet.ToString());
  gameLoader->Load(argument);
}

}  // namespace tw
