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
    return x >= 0 && y >= 0 && z >= 0 && x < sizeX && y < sizeY && z < sizeZ;
  }
  bool Contains(const GridPos& p) const { return Contains(p.x, p.y, p.z); }

  BlockType At(int x, int y, int z) const {
    return Contains(x, y, z) ? cells[Index(x, y, z)] : BlockType::Empty;
  }
  BlockType At(const GridPos& p) const { return At(p.x, p.y, p.z); }
  // Ignored outside the grid.
  void Set(int x, int y, int z, BlockType type) {
    if (Contains(x, y, z)) cells[Index(x, y, z)] = type;
  }
  void Set(const GridPos& p, BlockType type) { Set(p.x, p.y, p.z, type); }

  bool operator==(const BlockTypeGrid&) const = default;

 private:
  size_t Index(int x, int y, int z) const {
    return (static_cast<size_t>(y) * static_cast<size_t>(sizeZ) + static_cast<size_t>(z)) *
               static_cast<size_t>(sizeX) +
           static_cast<size_t>(x);
  }

  int sizeX = 0;
  int sizeY = 0;
  int sizeZ = 0;
  std::vector<BlockType> cells;
};

}  // namespace tw
