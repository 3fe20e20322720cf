#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/blocks/block_prefab_data_holder.h"
#include "game/stage/bottom_block_prefab_data_holder.h"
#include "game/stage/stage_effect_prefab_data_holder.h"
#include "game/stage/stage_unit_pool.h"
#include "game/stage_data/block_type.h"

namespace tw {

class BlockBaseController;
class SceneObject;

// Hands out the objects of a stage from pools that only grow: an inactive pooled object of
// the kind is reactivated, the first made first, and a template is instantiated only when
// none is free. Between stages ResetAll deactivates everything handed out, except blocks
// that may stay active (BlockBaseController::StaysActiveWhenRebuilt): the next build takes
// those as they are, and ReleaseKept deactivates the ones it did not take.
class StageUnitFactory : public Component {
 public:
  StageUnitFactory(std::shared_ptr<const BlockPrefabDataHolder> blockPrefabDataHolder,
                   std::shared_ptr<const BottomBlockPrefabDataHolder> bottomBlockPrefabDataHolder,
                   std::shared_ptr<const StageEffectPrefabDataHolder> stageEffectPrefabDataHolder);

  // Null (and logged) for a kind without a template, or one whose root lacks a block
  // component.
  BlockBaseController* CreateBlock(BlockType type);
  // Null for None; null and logged for a style without a template.
  SceneObject* CreateBottomBlock(BottomBlockType type);
  SceneObject* CreateStageEffect(StageEffectType type);
  // Deactivates every object handed out since the last reset but the blocks that may stay.
  void ResetAll();
  // Deactivates the blocks ResetAll kept active that were not handed out again since.
  void ReleaseKept();

  // Pooled objects ever made, per kind (destroyed ones dropped at the next reset).
  int BlockPoolCount(BlockType type) const;
  int BottomBlockPoolCount(BottomBlockType type) const;
  int StageEffectPoolCount(StageEffectType type) const;
  const std::map<BlockType, StageUnitPool<BlockBaseController>>& BlockPools() const {
    return blockPools;
  }
  // Handed out since the last reset.
  int ActiveObjectCount() const;

 private:
  std::shared_ptr<const BlockPrefabDataHolder> blockPrefabDataHolder;
  std::shared_ptr<const BottomBlockPrefabDataHolder> bottomBlockPrefabDataHolder;
  std::shared_ptr<const StageEffectPrefabDataHolder> stageEffectPrefabDataHolder;
  std::map<BlockType, StageUnitPool<BlockBaseController>> blockPools;
  std::map<BottomBlockType, StageUnitPool<SceneObject>> bottomBlockPools;
  std::map<StageEffectType, StageUnitPool<SceneObject>> stageEffectPools;
  // Handed out since the last reset, but the blocks that may stay (their pools know them).
  std::vector<Ref<SceneObject>> activeObjects;
};

}  // namespace tw
