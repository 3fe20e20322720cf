#include "game/flow/game_loader.h"

#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/reactive/reactive_scheduler.h"
#include "game/flow/game_scene.h"
#include "game/flow/game_state_handler.h"
#include "game/stage_data/stage_color_data_holder.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/select_scene.h"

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
  SelectScene::Argument argument;
  argument.IsGroupView = false;
  argument.TargetIdSet = stageDataHolder ? stageDataHolder->GetRecommendIdSet() : std::nullopt;
  if (!SceneLoader::IsLoading()) {
    SelectScene::ChangeScene(argument);
    return;
  }
  // Asked while the game scene itself is still being started: a change requested now would
  // be dropped and leave the player on an empty stage. The start finishes this frame.
  Engine::I()
      .GetReactive()
      .DelayFrame(1, [argument] { SelectScene::ChangeScene(argument); })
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
