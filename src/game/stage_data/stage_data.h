#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/stage_data/block_rotation.h"
#include "game/stage_data/block_type.h"
#include "game/stage_data/block_type_grid.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/id_set.h"
#include "game/stage_data/input_type.h"
#include "game/stage_data/stage_color_data.h"

namespace tw {

// One authored stage. The loader copies it and calls Initialize on the copy, which surrounds
// the authored volume with an empty margin so the player can roll and fall past the blocks.
struct StageData {
  // The loader names its copy "stageData_" + identifier; empty on authored definitions.
  std::string name;
  IdSet idSet;
  GridPos Size{0};      // authored cells along x, y (up), z
  GridPos SpawnPos{0};  // authored coordinates; grid coordinates after Initialize
  // One kind per authored cell: cell (x, y, z) is at x + Size.x * (z + Size.z * y).
  std::vector<BlockType> BlockList;
  std::vector<BlockRotation> BlockRotationList;  // the first entry for a cell wins
  float CameraSize = 1.0f;                       // added to 9 for the orthographic size
  glm::vec3 CameraOffset{0.0f};                  // grid units from the stage centre
  ::tw::BottomBlockType BottomBlockType = ::tw::BottomBlockType::None;
  ::tw::StageEffectType StageEffectType = ::tw::StageEffectType::None;
  std::vector<InputType> AnswerInputs;  // the stored solution, one move per entry

  // Built by Initialize; absent before.
  std::optional<BlockTypeGrid> BlockTypes;
  // Attached by the catalogue lookup; null when the stage has no colour set.
  std::shared_ptr<const StageColorData> ColorData;

  // Width of the empty margin: the number of FusionBlock entries plus 2.
  int GetExpandNum() const;
  // Builds BlockTypes and moves SpawnPos into grid coordinates. Only the first call acts.
  void Initialize();
  bool IsInitialized() const { return BlockTypes.has_value(); }

  // Cell kind in grid coordinates; Empty outside the grid or before Initialize.
  BlockType BlockTypeAt(int x, int y, int z) const {
    return BlockTypes ? BlockTypes->At(x, y, z) : BlockType::Empty;
  }
  BlockType BlockTypeAt(const GridPos& p) const { return BlockTypeAt(p.x, p.y, p.z); }
  // (x, y, z) extents of BlockTypes; zero before Initialize.
  GridPos GridSize() const { return BlockTypes ? BlockTypes->Size() : GridPos{0}; }
  // Index into BlockList of authored cell (x, y, z).
  int BlockListIndex(int x, int y, int z) const { return x + Size.x * (z + Size.z * y); }
  // The authored rotation of the block in grid cell `pos`, (0, 0, 0) without an entry.
  glm::vec3 BlockAngleAt(const GridPos& pos) const;
};

}  // namespace tw
