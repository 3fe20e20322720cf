/*
 * Builds a stage's objects out of one pool per kind. A create call first asks the pool for a free
 * object, runs the kind's template only when there is none, and notes the result so that ResetAll
 * can put it away. Blocks that may stay active are tracked by their pool instead of activeObjects.
 * A rebuild runs ResetAll, then the create calls, then ReleaseKept.
 */
#include "game/stage/stage_unit_factory.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/model/block_base_controller.h"

namespace tw {

namespace {

// The shared path of bottom pieces and effects. The template matters only once the pool has
// nothing free, so null means no free object and no template. A new object is pooled as already in
// use and is not offered again before the next rewind.
template <class Key>
SceneObject* TakeOrInstantiate(std::map<Key, StageUnitPool<SceneObject>>& pools, Key type,
                               const Prefab* prefab) {
  StageUnitPool<SceneObject>& pool = pools[type];
  if (SceneObject* object = pool.TakeFree()) return object;
  if (!prefab) return nullptr;
  SceneObject& made = (*prefab)();
  pool.Add(&made);
  return &made;
}

template <class Key, class T>
int LiveCount(const std::map<Key, StageUnitPool<T>>& pools, Key type) {
  // Looked up with find because the map is const here; a kind never asked for counts 0.
  auto it = pools.find(type);
  return it == pools.end() ? 0 : it->second.LiveCount();
}

template <class Key, class T>
void RewindAll(std::map<Key, StageUnitPool<T>>& pools) {
  for (auto& [type, pool] : pools) pool.Rewind();
}

}  // namespace

StageUnitFactory::StageUnitFactory(
    std::shared_ptr<const BlockPrefabDataHolder> blockPrefabDataHolder,
    std::shared_ptr<const BottomBlockPrefabDataHolder> bottomBlockPrefabDataHolder,
    std::shared_ptr<const StageEffectPrefabDataHolder> stageEffectPrefabDataHolder)
    : blockPrefabDataHolder(std::move(blockPrefabDataHolder)),
      bottomBlockPrefabDataHolder(std::move(bottomBlockPrefabDataHolder)),
      stageEffectPrefabDataHolder(std::move(stageEffectPrefabDataHolder)) {}

// Blocks do not go through TakeOrInstantiate: their pool holds the component instead of the scene
// object, and has to be told which blocks may stay active.
BlockBaseController* StageUnitFactory::CreateBlock(BlockType type) {
  StageUnitPool<BlockBaseController>& pool = blockPools[type];
  BlockBaseController* block = pool.TakeFree();
  if (!block) {
    const Prefab* prefab = blockPrefabDataHolder ? blockPrefabDataHolder->GetPrefab(type) : nullptr;
    if (!prefab) {
      Log::Error(fmt::format("blockのテンプレートがありません: {}", BlockTypeName(type)));
      return nullptr;
    }
    SceneObject& made = (*prefab)();
    block = made.GetComponent<BlockBaseController>();
    if (!block) {
      Log::Error(
          fmt::format("テンプレートにBlockBaseControllerがありません: {}", BlockTypeName(type)));
      // This instance never reached a pool, so no later reset would put it away.
      made.Destroy();
      return nullptr;
    }
    // The pool stores this answer once while the line below asks again at each hand-out, so it
    // must not change during a block's life; otherwise both lists or neither would track the
    // block.
    pool.Add(block, block->StaysActiveWhenRebuilt());
  }
  // One that may stay is the pool's to put away (ResetAll, ReleaseKept).
  if (!block->StaysActiveWhenRebuilt()) activeObjects.emplace_back(&block->Object());
  return block;
}

SceneObject* StageUnitFactory::CreateBottomBlock(BottomBlockType type) {
  if (type == BottomBlockType::None) return nullptr;
  const Prefab* prefab =
      bottomBlockPrefabDataHolder ? bottomBlockPrefabDataHolder->GetPrefab(type) : nullptr;
  SceneObject* object = TakeOrInstantiate(bottomBlockPools, type, prefab);
  if (!object) {
    Log::Error(fmt::format("bottomのテンプレートがありません: {}", static_cast<int>(type)));
    return nullptr;
  }
  activeObjects.emplace_back(object);
  return object;
}

SceneObject* StageUnitFactory::CreateStageEffect(StageEffectType type) {
  if (type == StageEffectType::None) return nullptr;
  const Prefab* prefab =
      stageEffectPrefabDataHolder ? stageEffectPrefabDataHolder->GetPrefab(type) : nullptr;
  SceneObject* object = TakeOrInstantiate(stageEffectPools, type, prefab);
  if (!object) {
    Log::Error(fmt::format("effectのテンプレートがありません: {}", static_cast<int>(type)));
    return nullptr;
  }
  activeObjects.emplace_back(object);
  return object;
}

void StageUnitFactory::ResetAll() {
  RewindAll(blockPools);
  RewindAll(bottomBlockPools);
  RewindAll(stageEffectPools);
  // Goes from the last handed out to the first. The test runs before the decrement, so the
  // unsigned index ends at 0 without wrapping. Objects destroyed meanwhile give null and are
  // skipped.
  for (size_t i = activeObjects.size(); i-- > 0;) {
    if (SceneObject* object = activeObjects[i].Get()) object->SetActive(false);
  }
  // Everything is back in its pool; keeping the list would grow it by a stage per retry.
  activeObjects.clear();
}

// Belongs after the next build: called before it, every kept block would be switched off and on
// again. Only block pools hold objects that may stay.
void StageUnitFactory::ReleaseKept() {
  for (auto& [type, pool] : blockPools) pool.ReleaseKept();
}

int StageUnitFactory::ActiveObjectCount() const {
  int count = static_cast<int>(activeObjects.size());
  // Staying blocks are missing from activeObjects: 3 bottom pieces and 40 staying blocks make 43.
  for (const auto& [type, pool] : blockPools) count += pool.StayingCount();
  return count;
}

int StageUnitFactory::BlockPoolCount(BlockType type) const {
  return LiveCount(blockPools, type);
}
int StageUnitFactory::BottomBlockPoolCount(BottomBlockType type) const {
  return LiveCount(bottomBlockPools, type);
}
int StageUnitFactory::StageEffectPoolCount(StageEffectType type) const {
  return LiveCount(stageEffectPools, type);
}

}  // namespace tw
