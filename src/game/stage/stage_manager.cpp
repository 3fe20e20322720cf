/*
 * Reacts to the initialize and clear events of GameStateHandler. On initialize it notes the
 * stage's id, has StageCreator build the blocks, has the player creator place the cube, hands both
 * to ModelProvider and then starts the show, whose completion calls OnPlay. On clear it records
 * the noted id and the move count. Each step of the build needs the one before, so a failed
 * Require ends it there.
 */
#include "game/stage/stage_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"
#include "game/model/model_provider.h"
#include "game/player/player_block_controller.h"
#include "game/player/player_manager.h"
#include "game/stage/stage_creator.h"
#include "game/stage/stage_shower.h"
#include "game/stage_data/best_move_count_record.h"
#include "game/stage_data/cleared_stage_id_list.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"
#include "game/state/move_count.h"

namespace tw {

namespace {
// One value shared by all managers, held outside them so that it outlives each one.
std::optional<IdSet>& Playing() {
  static std::optional<IdSet> playing;
  return playing;
}
}  // namespace

StageManager::StageManager(StageShower* shower, PlayerCreator playerCreator)
    : shower(shower), playerCreator(std::move(playerCreator)) {}

StageManager::StageManager(StageShower* shower, PlayerManager* playerManager) : shower(shower) {
  SetPlayerManager(playerManager);
}

void StageManager::SetPlayerManager(PlayerManager* playerManager) {
  // Captures a Ref and tests it on each call; without a manager the result is null, which
  // OnInitialize reports.
  playerCreator = [manager = Ref<PlayerManager>(playerManager)](
                      const StageData& stageData) -> BlockBaseController* {
    return manager ? manager->CreatePlayer(stageData) : nullptr;
  };
}

void StageManager::SetShower(StageShower* value) {
  shower = value;
}

void StageManager::SetPlayerCreator(PlayerCreator value) {
  playerCreator = std::move(value);
}

const std::optional<IdSet>& StageManager::PlayingStageIdSet() {
  return Playing();
}

void StageManager::Awake() {
  creator = GetComponent<StageCreator>();
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& data) { OnInitialize(data); })
      .AddTo(*this);
  GameStateHandler::OnClearEvent().Subscribe([this] { OnClear(); }).AddTo(*this);
}

void StageManager::OnInitialize(const StageData& stageData) {
  // Set before the checks, so it names the new stage even if the build stops early.
  Playing() = stageData.idSet;
  if (!Require(creator, "StageCreatorがありません")) return;
  BlockGrid grid = creator->CreateStage(stageData);
  BlockBaseController* player = playerCreator ? playerCreator(stageData) : nullptr;
  if (!Require(player, "playerが見つかりません")) return;
  const GridPos spawn = stageData.SpawnPos;
  // Read before the grid is moved into ModelProvider::Setup. A block on the spawn cell is only
  // logged, and the stage is still shown.
  const bool spawnTaken = grid.Get(spawn) != nullptr;
  ModelProvider::Setup(stageData, std::move(grid), *player);
  if (spawnTaken) {
    Log::Error(fmt::format("spawnPos=(({}, {}, {}))にブロックが存在しています", spawn.x, spawn.y,
                           spawn.z));
  }
  if (!Require(shower, "StageShowerがありません")) return;
  shower->ShowStage([] { GameStateHandler::OnPlay(); });
}

void StageManager::OnClear() {
  const std::optional<IdSet>& playing = Playing();
  // No stage has been initialized yet, so there is no id to record under.
  if (!playing) return;
  if (!ClearedStageIdList::Contains(*playing)) ClearedStageIdList::Add(*playing);
  // Called on repeat clears too, unlike Add, so that a later and better count can get in.
  BestMoveCountRecord::Record(*playing, CurrentMoveCount());
}

}  // namespace tw
