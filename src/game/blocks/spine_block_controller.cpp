/*
 * Ends the game when a cube of the player's body is in the cell above this block. The test uses
 * the positions in the models, and the kill, the game-over state and their shared undo record all
 * follow within the same CheckAction call.
 */
#include "game/blocks/spine_block_controller.h"

#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {

Routine SpineBlockController::CheckAction(CustomActionTiming, GridPos) {
  if (IsSpine()) Spine();
  co_return;
}

bool SpineBlockController::IsSpine() const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  const StageModel* stage = ModelProvider::StageModel();
  if (!player || !stage) return false;
  const GridPos spineUp = stage->GetPos(this) + GridPos(0, 1, 0);
  const OptionalGridPos partner = player->FusionedPlayerPos();
  // Either cube is enough; the partner is compared only when there is one.
  return player->OriginalPlayerPos() == spineUp || (partner && *partner == spineUp);
}

void SpineBlockController::Spine() {
  if (PlayerModel* player = ModelProvider::PlayerModel()) player->Kill();
  GameStateHandler::OnGameOver();
  UndoManager::AddRecord([] {
    if (PlayerModel* p = ModelProvider::PlayerModel()) p->UnKill();
    GameStateHandler::OnPlay();
  });
}

}  // namespace tw
