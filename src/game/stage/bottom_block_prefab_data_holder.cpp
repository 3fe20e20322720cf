/*
 * Looks a style up from front to back; its first entry decides, even if that prefab tests false.
 */
#include "game/stage/bottom_block_prefab_data_holder.h"

namespace tw {

const Prefab* BottomBlockPrefabDataHolder::GetPrefab(BottomBlockType type) const {
  if (type == BottomBlockType::None) return nullptr;
  for (const BottomBlockPrefabData& d : BottomBlockPrefabDataList) {
    if (d.Type == type) return d.Prefab ? &d.Prefab : nullptr;
  }
  return nullptr;
}

}  // namespace tw
