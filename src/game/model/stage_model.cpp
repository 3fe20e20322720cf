/*
 * Holds the running stage's block grid and answers what stands where, taking the player body's
 * cells from the current player model. Blocks with a custom action are listed once, at
 * construction, and that list drives the action routines at each timing. AddBlock and RemoveBlock
 * change the grid but not the list, so a block added later gets no routine, and a removed one
 * keeps its own until it is destroyed.
 */
#include "game/model/stage_model.h"

#include <optional>

#include <fmt/format.h>

#include "common/kit/enumerator_extensions.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "game/model/cutter_target_pos_pair.h"
#include "game/model/i_custom_action_block.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"

namespace tw {

StageModel::StageModel(BlockGrid grid) : blocks(std::move(grid)) {
  blocks.ForEachBlock([this](const GridPos&, BlockBaseController* block) {
    if (ICustomActionBlock* action = block->AsCustomAction()) {
      // `action` and the cutter pointer are raw, so the Ref is stored with them; the methods below
      // test it before they hand out or call either. The cutter pointer is null for other kinds.
      customActionBlocks.push_back({Ref<BlockBaseController>(block), action, block->AsCutter()});
    }
    return true;
  });
}

bool StageModel::ExistsPlayer(const GridPos& pos) const {
  const PlayerModel* player = ModelProvider::PlayerModel();
  return player && player->GetPlayer(pos) != nullptr;
}

bool StageModel::IsCollision(const GridPos& pos) const {
  const BlockBaseController* block = blocks.Get(pos);
  // A cell outside the grid has no block and therefore counts as free.
  if (!block || !block->IsCollision()) return false;
  // The body's own cells never block it (a fused partner may still be listed there
  // while a step is between grid and body).
  if (const PlayerModel* player = ModelProvider::PlayerModel()) {
    if (pos == player->OriginalPlayerPos()) return false;
    if (auto partner = player->FusionedPlayerPos(); partner && pos == *partner) return false;
  }
  return true;
}

void StageModel::AddBlock(const GridPos& pos, BlockBaseController* block) {
  // A cell outside the grid reads as empty and passes this check, so the bounds test below is
  // still needed.
  if (!Require(!ExistsBlock(pos), "既にBlockが存在するため追加できません")) return;
  if (!blocks.Contains(pos)) {
    Log::Error(
        fmt::format("ステージの外にはBlockを追加できません: ({}, {}, {})", pos.x, pos.y, pos.z));
    return;
  }
  blocks.Set(pos, block);
}

void StageModel::RemoveBlock(const GridPos& pos) {
  if (!blocks.Contains(pos)) {
    Log::Error(
        fmt::format("ステージの外のBlockは削除できません: ({}, {}, {})", pos.x, pos.y, pos.z));
    return;
  }
  blocks.Set(pos, nullptr);
}

GridPos StageModel::GetPos(const BlockBaseController* block) const {
  std::optional<GridPos> found;
  if (block) {
    blocks.ForEachBlock([&](const GridPos& pos, const BlockBaseController* b) {
      if (b == block) found = pos;
      // False ends the walk, which keeps the first match from being overwritten by a later one.
      return !found;
    });
  }
  if (found) return *found;
  Log::Error("blockが見つかりません");
  // This is also a real cell, so the caller cannot tell a failed search from the value alone.
  return {0, 0, 0};
}

std::vector<ICutterBlock*> StageModel::GetCutterBlocks() const {
  std::vector<ICutterBlock*> cutters;
  for (const auto& entry : customActionBlocks) {
    if (entry.cutter && entry.block) cutters.push_back(entry.cutter);
  }
  return cutters;
}

std::vector<ICustomActionBlock*> StageModel::GetCustomActionBlocks() const {
  std::vector<ICustomActionBlock*> actions;
  for (const auto& entry : customActionBlocks) {
    if (entry.block) actions.push_back(entry.action);
  }
  return actions;
}

// `direction` is copied into the coroutine, but `owner` is a reference and must outlive the wait.
Routine StageModel::CheckCustomAction(CustomActionTiming timing, GridPos direction,
                                      Component& owner) {
  // Everything is taken from the model before the first wait: a retry may replace the
  // models while the blocks' routines are still running.
  PoolVector<Routine> routines;
  for (const auto& entry : customActionBlocks) {
    if (entry.block) routines.push_back(entry.action->CheckAction(timing, direction));
  }
  if (routines.empty()) co_return;
  co_await EnumeratorExtensions::WaitAll(std::move(routines), owner);
}

void StageModel::OutputStageModelLog() const {
  const GridPos size = blocks.Size();
  for (int y = 0; y < size.y; ++y) {
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) {
        if (!ExistsPlayer({x, y, z})) continue;
        // ExistsPlayer has just confirmed both the player model and a cube at this cell, so
        // neither pointer is null here. Body cells outside the grid are not visited.
        const BlockBaseController* cube = ModelProvider::PlayerModel()->GetPlayer({x, y, z});
        Log::Info(fmt::format("{}=({}, {}, {})", cube->Object().Name(), x, y, z));
      }
    }
  }
}

}  // namespace tw
