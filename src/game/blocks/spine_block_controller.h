#pragma once

#include "game/blocks/stage_block_controller.h"
#include "game/model/i_custom_action_block.h"

namespace tw {

// A hazard: a body cube in the cell directly above it when the blocks react is killed, and
// the game is over. Undoing that turn revives the player.
class SpineBlockController final : public StageBlockController, public ICustomActionBlock {
 public:
  // Acts at any timing and never waits.
  Routine CheckAction(CustomActionTiming timing, GridPos direction) override;

 private:
  bool IsSpine() const;
  void Spine();
};

}  // namespace tw
