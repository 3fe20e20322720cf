/*
 * Drops the body by the distance the gravity rule gives, first in the model and then on screen,
 * and ends the game if it has left the stage. Each of the three changes adds its own undo record.
 * Run newest first, they revive the player and return to Play, lift the cubes, then restore the
 * cells in the model.
 */
#include "game/turn/player_gravitier.h"

#include <vector>

#include "common/kit/enumerator_extensions.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "game/model/gravity_model.h"
#include "game/model/i_movable_block.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/small_list.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {

Routine PlayerGravitier::ExecuteGravityProcess() {
  const GravityModel* rule = ModelProvider::GravityModel();
  if (!rule) co_return;
  // Read before Gravity() moves the body in the model; the fall on screen and its undo both use
  // this number.
  const int dist = rule->GetFallCount();
  if (dist <= 0) co_return;
  Gravity();
  co_await PlayGravityAnim(dist);

  PlayerModel* player = ModelProvider::PlayerModel();
  // Tested after the animation, so the fall is seen before the game is over.
  if (!player || !GravityModel::IsFallOut(player->GetPlayerPosList())) co_return;
  player->Kill();
  GameStateHandler::OnGameOver();
  UndoManager::AddRecord([] {
    if (PlayerModel* p = ModelProvider::PlayerModel()) p->UnKill();
    GameStateHandler::OnPlay();
  });
}

void PlayerGravitier::Gravity() {
  PlayerModel* player = ModelProvider::PlayerModel();
  const GravityModel* rule = ModelProvider::GravityModel();
  // Both cells are saved before the update, since the record must restore the body as it stood
  // before the fall.
  const GridPos origin = player->OriginalPlayerPos();
  const OptionalGridPos partner = player->FusionedPlayerPos();
  const BodyPos fallen = rule->GetGravitiedPos();
  player->UpdatePlayerPos(fallen.OriginalPlayerPos, fallen.FusionedPlayerPos);
  UndoManager::AddRecord([origin, partner] {
    if (PlayerModel* p = ModelProvider::PlayerModel()) p->UpdatePlayerPos(origin, partner);
  });
}

Routine PlayerGravitier::PlayGravityAnim(int dist) {
  // The record may run many turns later, so it holds Refs, and a cube that is gone by then is
  // skipped.
  SmallList<Ref<BlockBaseController>, 2> cubes;
  PoolVector<Routine> falls;
  if (const PlayerModel* player = ModelProvider::PlayerModel()) {
    for (BlockBaseController* cube : player->GetPlayerList()) {
      auto* movable = dynamic_cast<IMovableBlock*>(cube);
      if (!movable) continue;
      cubes.push_back(Ref<BlockBaseController>(cube));
      // A fall of 3 moves each cube by (0, -3, 0) in the same 0.2 s as a fall of 1; the undo moves
      // it by (0, 3, 0) at once.
      falls.push_back(movable->Move(GridPos(0, -dist, 0), GRAVITY_DURATION));
    }
  }
  // The falls run on this component, so stopping its routines stops them too.
  co_await EnumeratorExtensions::WaitAll(std::move(falls), *this);
  UndoManager::AddRecord([cubes, dist] {
    for (const auto& cube : cubes) {
      if (auto* movable = dynamic_cast<IMovableBlock*>(cube.Get())) {
        movable->MoveImmediate(GridPos(0, dist, 0));
      }
    }
  });
}

}  // namespace tw
