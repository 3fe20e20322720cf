#pragma once

// Stages for the pure turn rules (TurnSimulator, the search) drawn as stage pictures.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/puzzle_state.h"
#include "game/stage_data/stage_picture.h"

namespace tw::test {

// A stage from pictures, bottom layer first, placed with a margin of `m` cells on every
// side as an initialised stage would be.
inline PuzzleStage MakeStage(const std::vector<std::vector<std::string>>& layers, int m = 3) {
  std::string error;
  const std::optional<StagePicture> parsed = ParseStagePicture(layers, error);
  EXPECT_TRUE(parsed) << error;
  const StagePicture& picture = parsed.value();
  const GridPos size = picture.size;
  BlockTypeGrid grid(size.x + 2 * m, size.y + 2 * m, size.z + 2 * m);
  for (int y = 0; y < size.y; ++y) {
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) grid.Set(GridPos(x, y, z) + m, picture.At({x, y, z}).type);
    }
  }
  auto stage = PuzzleStage::FromGrid(grid, picture.spawnPos + m, picture.Rotations(m), error);
  EXPECT_TRUE(stage) << error;
  return stage.value();
}

}  // namespace tw::test
