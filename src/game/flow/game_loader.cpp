#include "game/flow/game_loader.h"

#include "common/services/scene_base.h"
#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"
#include "game/flow/game_scene.h"
#include "game/stage_data/select_scene_argument.h"
#include "game/stage_data/stage_color_data_holder.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"

namespace tw {

void GameLoader::Load(const GameSceneArgument& argument) {
  GameStateHandler::OnLoad(argument.PlayingIdSet);
}

void GameLoader::Awake() {
  GameStateHandler::OnLoadEvent().Subscribe([this](const IdSet& id) { OnLoad(id); }).AddTo(*this);
}

void GameLoader::OnLoad(IdSet idSet) {
  // The goal's finale slows the game down; every stage starts at normal speed.
  Engine::I().GetTime().SetTimeScale(1.0);
  if (stageDataHolder && stageDataHolder->GetStageData(idSet)) {
    LoadStage(idSet);
    return;
  }
  SelectSceneArgument argument;
  argument.IsGroupView = false;
  argument.TargetIdSet = stageDataHolder ? stageDataHolder->GetRecommendIdSet() : std::nullopt;
  if (!SceneLoader::IsLoading()) {
    SceneDoor<SelectSceneArgument>::ChangeScene(SELECT_SCENE_NAME, argument);
    return;
  }
  // Asked while the game scene itself is still being started: a change requested now would
  // be dropped and leave the player on an empty stage. The start finishes this frame.
  Engine::I()
      .GetReactive()
      .DelayFrame(
          1,
          [argument] { SceneDoor<SelectSceneArgument>::ChangeScene(SELECT_SCENE_NAME, argument); })
      .AddTo(*this);
}

void GameLoader::LoadStage(IdSet idSet) {
  const StageData* authored = stageDataHolder->GetStageData(idSet);
  if (!authored) return;
  StageData copy = *authored;
  copy.name = "stageData_" + idSet.ToString();
  copy.Initialize();
  copy.ColorData = stageColorDataHolder ? stageColorDataHolder->GetStageColorData(idSet) : nullptr;
  GameStateHandler::OnInitialize(std::move(copy));
}

}  // namespace tw
