#pragma once

#include <vector>

#include "game/blocks/block_prefab_data_holder.h"

namespace tw {

struct BottomBlockPrefabData {
  BottomBlockType Type = BottomBlockType::None;
  ::tw::Prefab Prefab;
};

// Templates of the pieces put under the lowest layer of blocks, by style.
class BottomBlockPrefabDataHolder {
 public:
  BottomBlockPrefabDataHolder() = default;
  explicit BottomBlockPrefabDataHolder(std::vector<BottomBlockPrefabData> list)
      : BottomBlockPrefabDataList(std::move(list)) {}

  // Null for None and for a style without an entry.
  const Prefab* GetPrefab(BottomBlockType type) const;

  std::vector<BottomBlockPrefabData> BottomBlockPrefabDataList;
};

}  // namespace tw
