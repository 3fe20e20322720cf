#include "game/flow/game_quiter.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/scene/scene_object.h"
#include "game/blocks/stage_manager.h"
#include "game/flow/game_state_handler.h"
#include "game/stage_data/stage_data_holder.h"
#include "select/cleared_stage_id_list.h"

namespace tw {

GameQuiter::GameQuiter(std::shared_ptr<const StageDataHolder> stageDataHolder)
    : stageDataHolder(std::move(stageDataHolder)) {}

void GameQuiter::Awake() {
  GameStateHandler::OnClearEvent().Subscribe([this] { OnClear(); }).AddTo(*this);
  GameStateHandler::OnClearedEvent().Subscribe([this] { OnCleared(); }).AddTo(*this);
}

SelectScene::Argument GameQuiter::MakeClearArgument(IdSet cleared, const StageDataHolder* holder) {
  SelectScene::Argument argument;
  argument.IsGroupView = false;
  argument.TargetIdSet = cleared.GetNext();
  if (!holder) {
    Log::Error("stageDataHolderがありません");
    return argument;
  }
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
    SelectScene::PreLoad(SelectScene::Argument{});
    return;
  }
  SelectScene::PreLoad(MakeClearArgument(*cleared, stageDataHolder.get()));
}

void GameQuiter::OnCleared() {
  // Bound to the quitter: if the scene is left first, the permission never comes.
  Engine::I()
      .GetReactive()
      .Timer(ALLOW_CHANGE_SCENE_DELAY, [] { SelectScene::AllowChangeScene(); })
      .AddTo(*this);
}

}  // namespace tw
