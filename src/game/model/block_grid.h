#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "game/model/block_base_controller.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// The stage grid: one weak block reference per cell, stored [y][z][x].
// A destroyed block reads as an empty cell.
class BlockGrid {
 public:
  BlockGrid() = default;
  // Sizes along x, y and z; every cell empty. Negative sizes count as zero.
  explicit BlockGrid(GridPos size);
  BlockGrid(int sizeX, int sizeY, int sizeZ) : BlockGrid(GridPos(sizeX, sizeY, sizeZ)) {}

  // (size along x, size along y, size along z).
  GridPos Size() const { return size; }
  bool Contains(const GridPos& pos) const {
    return pos.x >= 0 && pos.y >= 0 && pos.z >= 0 && pos.x < size.x && pos.y < size.y &&
           pos.z < size.z;
  }
  // Nothing outside the grid, for an empty cell and for a destroyed block.
  BlockBaseController* Get(const GridPos& pos) const {
    return Contains(pos) ? cells[Index(pos)].Get() : nullptr;
  }
  // Ignored outside the grid.
  void Set(const GridPos& pos, BlockBaseController* block) {
    if (Contains(pos)) cells[Index(pos)] = Ref<BlockBaseController>(block);
  }

 private:
  size_t Index(const GridPos& p) const {
    return (static_cast<size_t>(p.y) * static_cast<size_t>(size.z) + static_cast<size_t>(p.z)) *
               static_cast<size_t>(size.x) +
           static_cast<size_t>(p.x);
  }

  GridPos size{0, 0, 0};
  std::vector<Ref<BlockBaseController>> cells;
};

}  // namespace tw
