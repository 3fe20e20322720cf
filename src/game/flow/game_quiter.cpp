#include "game/flow/game_quiter.h"

#include "common/services/scene_base.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/scene/scene_object.h"
#include "game/stage/stage_manager.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data_holder.h"
#include "game/state/game_state_handler.h"

namespace tw {

GameQuiter::GameQuiter(std::shared_ptr<const StageDataHolder> stageDataHolder)
    : stageDataHolder(std::move(stageDataHolder)) {}

void GameQuiter::Awake() {
  GameStateHandler::OnClearEvent().Subscribe([this] { OnClear(); }).AddTo(*this);
  GameStateHandler::OnClearedEvent().Subscribe([this] { OnCleared(); }).AddTo(*this);
}

SelectSceneArgument GameQuiter::MakeClearArgument(IdSet cleared, const StageDataHolder* holder) {
  SelectSceneArgument argument;
  argument.IsGroupView = false;
  argument.TargetIdSet = cleared.GetNext();
  if (!Require(holder, "stageDataHolderがありません")) return argument;
  // Only the successors are filtered: the cleared stage itself may already be recorded.
  for (const IdSet& id : holder->GetUnlockableIdSets(cleared)) {
    if (!ClearedStageIdList::Contains(id)) argument.UnlockIdSets.push_back(id);
  }
  return argument;
}

void GameQuiter::OnClear() {
  const std::optional<IdSet>& cleared = StageManager::PlayingStageIdSet();
  if (!cleared) {
    // Still leave for stage select, at its default view, rather than strand the player.
    Log::Error("クリアしたステージが分かりません");
    SceneDoor<SelectSceneArgument>::PreLoad(SELECT_SCENE_NAME, SelectSceneArgument{});
    return;
  }
  SceneDoor<SelectSceneArgument>::PreLoad(SELECT_SCENE_NAME,
                                          MakeClearArgument(*cleared, stageDataHolder.get()));
}

void GameQuiter::OnCleared() {
  // Bound to the quitter: if the scene is left first, the permission never comes.
  Engine::I()
      .GetReactive()
      .Timer(ALLOW_CHANGE_SCENE_DELAY, [] { SceneLoader::AllowChangeScene(); })
      .AddTo(*this);
}

}  // namespace tw
