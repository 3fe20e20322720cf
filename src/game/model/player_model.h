#pragma once

#include "engine/scene/ref.h"
#include "game/model/block_base_controller.h"
#include "game/model/small_list.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/stage_data.h"

namespace tw {

class IKillableBlock;

using PlayerPosList = SmallList<GridPos, 2>;
using PlayerBlockList = SmallList<BlockBaseController*, 2>;

// Where the player body is: the player cube alone, or with its fused partner.
// The partner's position is present exactly when the partner and its kill behaviour are.
class PlayerModel {
 public:
  // Starts alone at the definition's spawn cell (already in grid coordinates).
  PlayerModel(const StageData& stageData, BlockBaseController& originPlayer)
      : PlayerModel(stageData.SpawnPos, originPlayer) {}
  PlayerModel(GridPos spawnPos, BlockBaseController& originPlayer);

  GridPos OriginalPlayerPos() const { return originalPlayerPos; }
  OptionalGridPos FusionedPlayerPos() const { return fusionedPlayerPos; }
  BlockBaseController* OriginalPlayer() const { return originalPlayer.Get(); }
  BlockBaseController* FusionedPlayer() const { return fusionedPlayer.Get(); }
  bool IsFusioned() const { return fusionedPlayerPos.has_value(); }

  // A fresh list on every call: the player cube, then the partner when fused.
  PlayerPosList GetPlayerPosList() const;
  // Index i belongs to index i of GetPlayerPosList.
  PlayerBlockList GetPlayerList() const;

  // Both positions in one step. A partner position is kept only while there is a partner;
  // a fused body given no partner position keeps its old one (and an error is logged).
  void UpdatePlayerPos(GridPos originPlayerPos, OptionalGridPos fusionedPlayerPos);
  // Joins `fusionedPlayer` at `pos`. Refused (logged, false) for a missing block or one
  // without a kill behaviour, so the body never holds half a partner.
  bool SetFusionedPlayer(GridPos pos, BlockBaseController* fusionedPlayer);
  void DeleteFusionedPlayer();

  // The body cube at `pos`, or nothing.
  BlockBaseController* GetPlayer(const GridPos& pos) const;

  void Kill();
  void UnKill();

 private:
  GridPos originalPlayerPos;
  OptionalGridPos fusionedPlayerPos;
  Ref<BlockBaseController> originalPlayer;
  Ref<BlockBaseController> fusionedPlayer;
  IKillableBlock* originalPlayerKillable = nullptr;
  IKillableBlock* fusionedPlayerKillable = nullptr;
};

}  // namespace tw
