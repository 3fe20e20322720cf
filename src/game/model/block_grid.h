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
  BlockGrid(const BlockGrid&) = default;
  BlockGrid& operator=(const BlockGrid&) = default;
  BlockGrid(BlockGrid&& other) noexcept;
  BlockGrid& operator=(BlockGrid&& other) noexcept;
  ~BlockGrid();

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
    if (!Contains(pos)) return;
    cells[Index(pos)] = Ref<BlockBaseController>(block);
    if (block) {
      usedMin = glm::min(usedMin, pos);
      usedMax = glm::max(usedMax, pos + GridPos(1));
    }
  }

  // Calls visit(pos, block) for every cell holding a block, in scan order (y, then z, then
  // x), until visit returns false. Only the cells that ever held a block are looked at, so a
  // wide empty margin costs nothing.
  template <class Visit>
  void ForEachBlock(Visit&& visit) const {
    for (int y = usedMin.y; y < usedMax.y; ++y) {
      for (int z = usedMin.z; z < usedMax.z; ++z) {
        for (int x = usedMin.x; x < usedMax.x; ++x) {
          const GridPos pos{x, y, z};
          if (BlockBaseController* block = cells[Index(pos)].Get()) {
            if (!visit(pos, block)) return;
          }
        }
      }
    }
  }

 private:
  size_t Index(const GridPos& p) const {
    return (static_cast<size_t>(p.y) * static_cast<size_t>(size.z) + static_cast<size_t>(p.z)) *
               static_cast<size_t>(size.x) +
           static_cast<size_t>(p.x);
  }
  // Empties the used cells and keeps the storage for the next grid (a retry builds one of
  // the same size), so a stage with a wide margin is not cleared and faulted in anew.
  void Recycle();

  GridPos size{0, 0, 0};
  // The box of cells that ever held a block: [usedMin, usedMax).
  GridPos usedMin{0, 0, 0};
  GridPos usedMax{0, 0, 0};
  std::vector<Ref<BlockBaseController>> cells;
};

}  // namespace tw
