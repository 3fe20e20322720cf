/*
 * Holds where the one or two cubes of the body are and which blocks they belong to.
 * fusionedPlayerPos decides whether the body counts as fused; SetFusionedPlayer and
 * DeleteFusionedPlayer change it together with the partner's block and killable.
 */
#include "game/model/player_model.h"

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/model/i_killable_block.h"

namespace tw {

PlayerModel::PlayerModel(GridPos spawnPos, BlockBaseController& originPlayer)
    : originalPlayerPos(spawnPos),
      originalPlayer(&originPlayer),
      originalPlayerKillable(originPlayer.Object().GetComponent<IKillableBlock>()) {}

PlayerPosList PlayerModel::GetPlayerPosList() const {
  PlayerPosList list;
  list.push_back(originalPlayerPos);
  if (fusionedPlayerPos) list.push_back(*fusionedPlayerPos);
  return list;
}

PlayerBlockList PlayerModel::GetPlayerList() const {
  PlayerBlockList list;
  list.push_back(originalPlayer.Get());
  // Tests the position, so entries line up with GetPlayerPosList; the block itself reads null once
  // destroyed.
  if (fusionedPlayerPos) list.push_back(fusionedPlayer.Get());
  return list;
}

void PlayerModel::UpdatePlayerPos(GridPos originPlayerPos, OptionalGridPos fusioned) {
  originalPlayerPos = originPlayerPos;
  // An unfused body ignores `fusioned`: only SetFusionedPlayer can start a fusion.
  if (!fusionedPlayerPos) return;
  if (fusioned) {
    fusionedPlayerPos = fusioned;
  } else {
    Log::Error("合体中のプレイヤーの位置がありません");
  }
}

bool PlayerModel::SetFusionedPlayer(GridPos pos, BlockBaseController* block) {
  IKillableBlock* killable = block ? block->Object().GetComponent<IKillableBlock>() : nullptr;
  // Checked before any field is written, so a refused block leaves the body as it was and
  // FusionModel::Fusion keeps it in the grid.
  if (!Require(killable, "合体できるBlockがありません")) return false;
  fusionedPlayer = Ref<BlockBaseController>(block);
  fusionedPlayerPos = pos;
  fusionedPlayerKillable = killable;
  return true;
}

// FusionModel::UnFusion reads the partner's position before calling this, since it is lost here.
void PlayerModel::DeleteFusionedPlayer() {
  fusionedPlayer.Reset();
  fusionedPlayerPos.reset();
  fusionedPlayerKillable = nullptr;
}

BlockBaseController* PlayerModel::GetPlayer(const GridPos& pos) const {
  if (pos == originalPlayerPos) return originalPlayer.Get();
  if (fusionedPlayerPos && pos == *fusionedPlayerPos) return fusionedPlayer.Get();
  return nullptr;
}

void PlayerModel::Kill() {
  // The killable is a raw pointer, so the weak reference is tested first to avoid calling into a
  // destroyed block.
  if (originalPlayerKillable && originalPlayer) originalPlayerKillable->Kill();
  if (fusionedPlayerKillable && fusionedPlayer) fusionedPlayerKillable->Kill();
}

void PlayerModel::UnKill() {
  if (originalPlayerKillable && originalPlayer) originalPlayerKillable->UnKill();
  if (fusionedPlayerKillable && fusionedPlayer) fusionedPlayerKillable->UnKill();
}

}  // namespace tw
