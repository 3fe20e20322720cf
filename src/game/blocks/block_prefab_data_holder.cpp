/*
 * Finds a kind's template by linear search; a first match whose template is empty gives null.
 */
#include "game/blocks/block_prefab_data_holder.h"

namespace tw {

const Prefab* BlockPrefabDataHolder::GetPrefab(BlockType type) const {
  if (type == BlockType::Empty) return nullptr;
  for (const BlockPrefabData& d : BlockPrefabDataList) {
    if (d.BlockType == type) return d.Prefab ? &d.Prefab : nullptr;
  }
  return nullptr;
}

}  // namespace tw
