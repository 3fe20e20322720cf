#pragma once

#include <functional>
#include <vector>

#include "game/stage_data/block_type.h"

namespace tw {

class SceneObject;

// A template: builds a new object tree (a root object) with its authored fields set, and
// returns its root. Instantiating the template calls it.
using Prefab = std::function<SceneObject&()>;

struct BlockPrefabData {
  ::tw::BlockType BlockType = ::tw::BlockType::Empty;
  ::tw::Prefab Prefab;
};

// Block templates by kind. Each template's root carries the kind's BlockBaseController.
class BlockPrefabDataHolder {
 public:
  BlockPrefabDataHolder() = default;
  explicit BlockPrefabDataHolder(std::vector<BlockPrefabData> list)
      : BlockPrefabDataList(std::move(list)) {}

  // Null for Empty and for a kind without an entry; the first entry of a kind wins.
  const Prefab* GetPrefab(BlockType type) const;

  std::vector<BlockPrefabData> BlockPrefabDataList;
};

}  // namespace tw
