#pragma once

#include <utility>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/model/block_base_controller.h"
#include "game/model/block_grid.h"
#include "game/model/custom_action_timing.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class Component;
class ICustomActionBlock;
class ICutterBlock;

// The grid of the running stage and its queries. Player positions come from the current
// player model (ModelProvider); the player cube itself is never in the grid.
class StageModel {
 public:
  // Keeps the grid and collects its custom-action blocks in scan order (y, z, x).
  explicit StageModel(BlockGrid blocks);

  // Nothing outside the grid or for an empty cell.
  BlockBaseController* GetBlock(const GridPos& pos) const { return blocks.Get(pos); }
  // A destroyed block counts as absent.
  bool ExistsBlock(const GridPos& pos) const { return blocks.Get(pos) != nullptr; }
  bool ExistsPlayer(const GridPos& pos) const;
  // A solid block stands at `pos` and `pos` is not a cell of the player body.
  bool IsCollision(const GridPos& pos) const;
  // Sizes along x, y, z of the expanded grid.
  GridPos GetStageSize() const { return blocks.Size(); }
  // Every block of the grid in scan order (y, z, x); see BlockGrid::ForEachBlock.
  template <class Visit>
  void ForEachBlock(Visit&& visit) const {
    blocks.ForEachBlock(std::forward<Visit>(visit));
  }

  // Refused (logged) when a block already stands there or `pos` is outside the grid.
  void AddBlock(const GridPos& pos, BlockBaseController* block);
  // Clears the cell; outside the grid it is refused (logged).
  void RemoveBlock(const GridPos& pos);
  // First cell in scan order holding `block`; (0, 0, 0) and an error log when none does.
  GridPos GetPos(const BlockBaseController* block) const;

  // The cutters among the custom-action blocks, in list order, as a new list.
  std::vector<ICutterBlock*> GetCutterBlocks() const;
  // The custom-action blocks collected when the model was made (destroyed ones left out).
  std::vector<ICustomActionBlock*> GetCustomActionBlocks() const;

  // Starts every custom-action block's routine on `owner`, all before waiting on any,
  // then waits for all of them. Ends at once when there are none.
  Routine CheckCustomAction(CustomActionTiming timing, GridPos direction, Component& owner);

  // Diagnostic dump of the player cells (not used in play).
  void OutputStageModelLog() const;

 private:
  struct CustomActionEntry {
    Ref<BlockBaseController> block;
    ICustomActionBlock* action;
    ICutterBlock* cutter;
  };

  BlockGrid blocks;
  std::vector<CustomActionEntry> customActionBlocks;
};

}  // namespace tw
