#pragma once

#include "engine/scene/ref.h"
#include "game/model/block_base_controller.h"
#include "game/model/block_grid.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class IFusionable;

// The stage's fusion block and whether the player fuses with it; moves that block between
// the grid and the player body.
class FusionModel {
 public:
  // `player` is the player cube's fusion behaviour.
  FusionModel(const BlockGrid& blocks, IFusionable* player);

  IFusionable* PlayerFusionable() const { return playerFusionable; }
  // Nothing on a stage without a fusion block.
  IFusionable* OtherFusionable() const { return otherFusionableBlock ? otherFusionable : nullptr; }
  BlockBaseController* OtherFusionableBlock() const { return otherFusionableBlock.Get(); }

  // The fusion block's cell while it stands in the grid; (0, 0, 0) and an error log
  // otherwise (while fused it is part of the body, not of the grid).
  GridPos OtherFusionBlockPos() const;
  // `isSecondCheck`: the check after the custom actions, which a cutter between the two
  // refuses.
  bool CanFusion(bool isSecondCheck) const;
  // Unit vector from the player cube towards its partner (or towards the fusion block).
  GridPos GetFusionDirectionFromPlayer() const;
  void Fusion();
  void UnFusion();

 private:
  void CacheOtherFusionable(const BlockGrid& blocks);

  Ref<BlockBaseController> otherFusionableBlock;
  IFusionable* otherFusionable = nullptr;
  IFusionable* playerFusionable;
};

}  // namespace tw
