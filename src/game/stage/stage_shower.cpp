/*
 * Shows the blocks of the current stage model, then the player cube after a delay, and plays the
 * stage sound. ModelProvider must already be set up.
 */
#include "game/stage/stage_shower.h"

#include "common/services/audio/se_manager.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "game/model/block_base_controller.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"

namespace tw {

void StageShower::ShowStage(std::function<void()> onComplete) {
  StageModel* stage = ModelProvider::StageModel();
  if (!Require(stage, "StageModelがありません")) return;
  stage->ForEachBlock([](const GridPos&, BlockBaseController* block) {
    block->Show(0.0f, {});
    return true;
  });
  PlayerModel* player = ModelProvider::PlayerModel();
  if (BlockBaseController* cube = player ? player->OriginalPlayer() : nullptr) {
    // Only the cube carries `onComplete`, so the caller goes on after the cube and not after the
    // blocks; with no cube it is not called.
    cube->Show(PLAYER_SHOW_DELAY, std::move(onComplete));
  } else {
    Log::Error("playerが見つかりません");
  }
  if (SEManager* se = SEManager::I()) se->Play(SEClipName::SHOW_STAGE, std::nullopt, 128);
}

}  // namespace tw
