/*
 * Simulates the fall on a copy of the body's cells, one layer at a time, until a cube is supported
 * or has left the stage. The distance is then added to the current positions and returned; the
 * player model itself is not changed.
 */
#include "game/model/gravity_model.h"

#include "game/model/direction.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"

namespace tw {

bool GravityModel::IsFallOut(const BodyPosList& playerPosList) {
  for (const GridPos& p : playerPosList) {
    if (p.y < 1) return true;
  }
  return false;
}

bool GravityModel::CanGravity(const BodyPosList& playerPosList) {
  const StageModel* stage = ModelProvider::StageModel();
  if (!stage) return true;
  for (const GridPos& p : playerPosList) {
    // One supported cube holds up the whole body.
    if (stage->IsCollision(p + Direction::Down)) return false;
  }
  return true;
}

int GravityModel::GetFallCount() const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) return 0;
  BodyPosList list = player->GetPlayerPosList();
  int count = 0;
  // Ends at the latest when the lowest cube reaches height 0.
  while (!IsFallOut(list)) {
    // With nothing below, a lowest cube at y 3 passes 2 and 1 and stops at 0, a count of 3.
    if (!CanGravity(list)) break;
    for (GridPos& p : list) p += Direction::Down;
    ++count;
  }
  return count;
}

BodyPos GravityModel::GetGravitiedPos() const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) return {};
  const GridPos fall = Direction::Down * GetFallCount();
  BodyPos result;
  result.OriginalPlayerPos = player->OriginalPlayerPos() + fall;
  if (auto partner = player->FusionedPlayerPos()) result.FusionedPlayerPos = *partner + fall;
  return result;
}

}  // namespace tw
