#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/stage_data/block_rotation.h"
#include "game/stage_data/block_type.h"
#include "game/stage_data/grid_pos.h"
#include "game/stage_data/stage_data.h"

namespace tw {

// A stage drawn as text: one picture per layer, bottom layer first; a picture's rows run
// along z and its characters along x. The hand-drawn stage source and the tests draw
// stages this way.
//
//   '.' empty      '#' plain block   '=' plain block, second look   'F' fusion block
//   'G' goal       'S' spine         'L' lift
//   'P' the player's start (an empty cell)
//   '>' '<' 'v' '^' cutter with its blade towards +x, -x, +z, -z
//   decoration: 'o' ball, 'x' cube frame, 'X' small turning cube frame, '+' rail corner,
//   '|' rail along z, '-' rail along x
struct StagePictureCell {
  BlockType type = BlockType::Empty;
  bool isSpawn = false;
  // For a cutter: the step from the cell above it to its second target cell.
  GridPos cutterSide{0};
  // The block's rotation entry (Euler degrees); none when zero.
  glm::vec3 angle{0.0f};
};

// The cell a character draws; nothing for a character outside the alphabet.
std::optional<StagePictureCell> ReadStagePictureCell(char c);

// The turn about y (Euler degrees) that points a cutter's blade, which faces +x on an
// unturned cutter, towards `side`.
glm::vec3 CutterAngleTowards(GridPos side);

// The rows of one layer written as a single text, rows separated by '\n'.
std::vector<std::string> StagePictureRows(std::string_view layer);

// The cells of a whole picture, in authored coordinates.
struct StagePicture {
  GridPos size{0};
  GridPos spawnPos{0};
  // One entry per cell, ordered as StageData::BlockList.
  std::vector<StagePictureCell> cells;

  const StagePictureCell& At(GridPos p) const {
    return cells[static_cast<size_t>(p.x + size.x * (p.z + size.z * p.y))];
  }
  // The rotation entries of the turned blocks, cutters first, for the stage placed
  // `margin` cells in from the grid's corner (rotation entries name grid cells).
  std::vector<BlockRotation> Rotations(int margin) const;
  // The definition drawn: Size, SpawnPos, BlockList and the rotation entries.
  StageData ToStageData() const;
};

// Reads the layers, bottom first, each as its rows. Every layer has the same number of
// rows and every row the same number of cells; exactly one cell is 'P'. Nothing, with
// `error` saying which layer and row is wrong, otherwise.
std::optional<StagePicture> ParseStagePicture(const std::vector<std::vector<std::string>>& layers,
                                              std::string& error);

}  // namespace tw
