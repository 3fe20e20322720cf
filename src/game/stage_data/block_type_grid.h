#pragma once

#include <vector>

#include "game/stage_data/block_type.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// The run-time grid of block kinds, stored [y][z][x]. Cells outside the grid read as Empty.
class BlockTypeGrid {
 public:
  BlockTypeGrid() = default;
  // Every cell Empty.
  BlockTypeGrid(int sizeX, int sizeY, int sizeZ);

  int SizeX() const { return sizeX; }
  int SizeY() const { return sizeY; }
  int SizeZ() const { return sizeZ; }
  // (x, y, z) extents.
  GridPos Size() const { return {sizeX, sizeY, sizeZ}; }

  bool Contains(int x, int y, int z) const {
    // One unsigned compare an axis: a negative coordinate wraps above any size. The solver
    // asks this millions of times.
    return static_cast<unsigned>(x) < static_cast<unsigned>(sizeX) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(sizeY) &&
           static_cast<unsigned>(z) < static_cast<unsigned>(sizeZ);
  }
  bool Contains(const GridPos& p) const { return Contains(p.x, p.y, p.z); }

  BlockType At(int x, int y, int z) const {
    return Contains(x, y, z) ? cells[Index(x, y, z)] : BlockType::Empty;
  }
  BlockType At(const GridPos& p) const { return At(p.x, p.y, p.z); }
  // Ignored outside the grid.
  void Set(int x, int y, int z, BlockType type) {
    if (!Contains(x, y, z)) return;
    cells[Index(x, y, z)] = type;
    if (type != BlockType::Empty) {
      usedMin = glm::min(usedMin, GridPos(x, y, z));
      usedMax = glm::max(usedMax, GridPos(x + 1, y + 1, z + 1));
    }
  }
  void Set(const GridPos& p, BlockType type) { Set(p.x, p.y, p.z, type); }
  // The box of cells ever set to a kind, [UsedMin(), UsedMax()); every cell outside it is
  // Empty. Empty itself (min not below max) when no cell was set.
  GridPos UsedMin() const { return usedMin; }
  GridPos UsedMax() const { return usedMax; }
  // Calls visit(pos, type) for every cell that is not Empty, in scan order (y, then z, then
  // x). Only the box of cells ever set to a kind is looked at, so a wide margin costs nothing.
  template <class Visit>
  void ForEachFilled(Visit&& visit) const {
    for (int y = usedMin.y; y < usedMax.y; ++y) {
      for (int z = usedMin.z; z < usedMax.z; ++z) {
        for (int x = usedMin.x; x < usedMax.x; ++x) {
          const BlockType type = cells[Index(x, y, z)];
          if (type != BlockType::Empty) visit(GridPos(x, y, z), type);
        }
      }
    }
  }

  // Equal sizes and kinds; how the grids were filled does not matter.
  bool operator==(const BlockTypeGrid& other) const {
    return Size() == other.Size() && cells == other.cells;
  }

 private:
  size_t Index(int x, int y, int z) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(sizeZ) + static_cast<size_t>(z)) *
               static_cast<size_t>(sizeX) +
           static_cast<size_t>(x);
  }

  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  // The box of cells ever set to a kind: [usedMin, usedMax).
  GridPos usedMin{0, 0, 0};
  GridPos usedMax{0, 0, 0};
  std::vector<BlockType> cells;
};

}  // namespace tw
