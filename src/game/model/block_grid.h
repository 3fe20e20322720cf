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
  BlockGrid(const BlockGrid& other);
  BlockGrid& operator=(const BlockGrid& other);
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
    if (!Contains(pos)) return nullptr;
    const Cell* brick = bricks[BrickIndex(pos)];
    return brick ? brick[CellInBrick(pos)].Get() : nullptr;
  }
  // Ignored outside the grid.
  void Set(const GridPos& pos, BlockBaseController* block) {
    if (!Contains(pos)) return;
    Cell*& brick = bricks[BrickIndex(pos)];
    if (!brick) {
      if (!block) return;
      brick = TakeBrick();
    }
    brick[CellInBrick(pos)] = Ref<BlockBaseController>(block);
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
        for (int x = usedMin.x; x < usedMax.x;) {
          const GridPos pos{x, y, z};
          const Cell* brick = bricks[BrickIndex(pos)];
          if (!brick) {
            x = (x / BRICK + 1) * BRICK;
            continue;
          }
          if (BlockBaseController* block = brick[CellInBrick(pos)].Get()) {
            if (!visit(pos, block)) return;
          }
          ++x;
        }
      }
    }
  }

 private:
  // Cells live in bricks of BRICK^3, each made when a block is first set in it: a stage's
  // margin (a cell per fusion block on every side) can make the grid a hundred times larger
  // than its blocks, and storage for all of it would be cleared and faulted in on every
  // build.
  static constexpr int BRICK = 8;
  static constexpr size_t BRICK_CELLS = static_cast<size_t>(BRICK) * BRICK * BRICK;
  using Cell = Ref<BlockBaseController>;

  size_t BrickIndex(const GridPos& p) const {
    return (static_cast<size_t>(p.y / BRICK) * static_cast<size_t>(bricksSize.z) +
            static_cast<size_t>(p.z / BRICK)) *
               static_cast<size_t>(bricksSize.x) +
           static_cast<size_t>(p.x / BRICK);
  }
  static size_t CellInBrick(const GridPos& p) {
    return (static_cast<size_t>(p.y % BRICK) * BRICK + static_cast<size_t>(p.z % BRICK)) * BRICK +
           static_cast<size_t>(p.x % BRICK);
  }
  // BRICK_CELLS empty cells [y][z][x], from those grids that went away left, else from a new
  // slab of many bricks (one allocation for a stage's worth).
  static Cell* TakeBrick();
  // Empties the bricks and keeps them, and the brick table, for the next grid (a retry
  // builds one of the same size), so a build after the first allocates nothing here.
  void Recycle();

  GridPos size{0, 0, 0};
  // The box of cells that ever held a block: [usedMin, usedMax).
  GridPos usedMin{0, 0, 0};
  GridPos usedMax{0, 0, 0};
  GridPos bricksSize{0, 0, 0};  // bricks along x, y and z
  std::vector<Cell*> bricks;    // null while no block was ever set in the brick
};

}  // namespace tw
