/*
 * Sets up an all-Empty grid, taking negative sizes as 0; usedMin starts at Size() so that the
 * first filled cell lowers it.
 */
#include "game/stage_data/block_type_grid.h"

#include <algorithm>

namespace tw {

BlockTypeGrid::BlockTypeGrid(int sizeX, int sizeY, int sizeZ)
    : sizeX(std::max(sizeX, 0)),
      sizeY(std::max(sizeY, 0)),
      sizeZ(std::max(sizeZ, 0)),
      usedMin(Size()) {
  cells.assign(static_cast<size_t>(this->sizeX) * static_cast<size_t>(this->sizeY) *
                   static_cast<size_t>(this->sizeZ),
               BlockType::Empty);
}

}  // namespace tw
