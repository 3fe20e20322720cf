#include "game/stage_data/stage_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace tw {

int StageData::GetExpandNum() const {
  const auto fusions = std::count(BlockList.begin(), BlockList.end(), BlockType::FusionBlock);
  return static_cast<int>(fusions) + 2;
}

void StageData::Initialize() {
  if (BlockTypes) {
    // A second call would shift the spawn cell by another margin.
    Log::Error(fmt::format("stage {} is already initialized", idSet.ToString()));
    return;
  }
  const int m = GetExpandNum();
  const GridPos size = glm::max(Size, GridPos{0});
  BlockTypeGrid grid(size.x + 2 * m, size.y + 2 * m, size.z + 2 * m);
  const size_t needed = static_cast<size_t>(size.x) * size.y * size.z;
  if (BlockList.size() != needed) {
    // Authored data should never get here (the catalogue loader refuses it); missing cells
    // stay empty rather than reading past the list.
    Log::Error(fmt::format("stage {}: BlockList has {} entries, Size needs {}", idSet.ToString(),
                           BlockList.size(), needed));
  }
  for (int y = 0; y < size.y; ++y) {
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) {
        const size_t index = static_cast<size_t>(BlockListIndex(x, y, z));
        if (index < BlockList.size()) grid.Set(x + m, y + m, z + m, BlockList[index]);
      }
    }
  }
  BlockTypes = std::move(grid);
  SpawnPos += GridPos{m, m, m};
}

glm::vec3 StageData::BlockAngleAt(const GridPos& pos) const {
  for (const BlockRotation& r : BlockRotationList) {
    if (r.Pos == pos) return r.Angle;
  }
  return glm::vec3{0.0f};
}

}  // namespace tw
