/*
 * Looks a kind up from front to back; its first entry decides, even if that prefab tests false.
 */
#include "game/stage/stage_effect_prefab_data_holder.h"

namespace tw {

const Prefab* StageEffectPrefabDataHolder::GetPrefab(StageEffectType type) const {
  if (type == StageEffectType::None) return nullptr;
  for (const StageEffectPrefabData& d : StageEffectPrefabDataList) {
    if (d.Type == type) return d.Prefab ? &d.Prefab : nullptr;
  }
  return nullptr;
}

}  // namespace tw
