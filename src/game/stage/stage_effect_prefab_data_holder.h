#pragma once

#include <vector>

#include "game/blocks/block_prefab_data_holder.h"

namespace tw {

struct StageEffectPrefabData {
  StageEffectType Type = StageEffectType::None;
  ::tw::Prefab Prefab;
};

// Templates of the ambient effect placed at the stage centre, by kind.
class StageEffectPrefabDataHolder {
 public:
  StageEffectPrefabDataHolder() = default;
  explicit StageEffectPrefabDataHolder(std::vector<StageEffectPrefabData> list)
      : StageEffectPrefabDataList(std::move(list)) {}

  // Null for None and for a kind without an entry.
  const Prefab* GetPrefab(StageEffectType type) const;

  std::vector<StageEffectPrefabData> StageEffectPrefabDataList;
};

}  // namespace tw
