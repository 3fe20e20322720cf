#include "game/model/block_grid.h"

#include <algorithm>
#include <utility>

#include "game/model/block_base_controller.h"

namespace tw {

namespace {
// What grids that went away leave behind: their brick table (every entry without a brick)
// and their bricks (every cell empty). Never freed: grids held by statics go away during
// static destruction.
struct Spare {
  std::vector<std::vector<Ref<BlockBaseController>>> table;
  std::vector<std::vector<Ref<BlockBaseController>>> bricks;
};
Spare& Spares() {
  static auto* spare = new Spare();
  return *spare;
}
}  // namespace

BlockGrid::BlockGrid(GridPos s) : size(glm::max(s, GridPos(0))), usedMin(size) {
  bricksSize = (size + GridPos(BRICK - 1)) / BRICK;
  const size_t count = static_cast<size_t>(bricksSize.x) * static_cast<size_t>(bricksSize.y) *
                       static_cast<size_t>(bricksSize.z);
  Spare& spare = Spares();
  if (spare.table.capacity() >= count) bricks = std::move(spare.table);
  bricks.resize(count);
}

BlockGrid::BlockGrid(BlockGrid&& other) noexcept
    : size(std::exchange(other.size, GridPos(0))),
      usedMin(std::exchange(other.usedMin, GridPos(0))),
      usedMax(std::exchange(other.usedMax, GridPos(0))),
      bricksSize(std::exchange(other.bricksSize, GridPos(0))),
      bricks(std::move(other.bricks)) {
  other.bricks.clear();
}

BlockGrid& BlockGrid::operator=(BlockGrid&& other) noexcept {
  if (this == &other) return *this;
  Recycle();
  size = std::exchange(other.size, GridPos(0));
  usedMin = std::exchange(other.usedMin, GridPos(0));
  usedMax = std::exchange(other.usedMax, GridPos(0));
  bricksSize = std::exchange(other.bricksSize, GridPos(0));
  bricks = std::move(other.bricks);
  other.bricks.clear();
  return *this;
}

BlockGrid::~BlockGrid() {
  Recycle();
}

BlockGrid::Brick BlockGrid::TakeBrick() {
  std::vector<Brick>& spare = Spares().bricks;
  if (spare.empty()) return Brick(static_cast<size_t>(BRICK * BRICK * BRICK));
  Brick brick = std::move(spare.back());
  spare.pop_back();
  return brick;
}

void BlockGrid::Recycle() {
  if (bricks.capacity() == 0) return;
  Spare& spare = Spares();
  for (Brick& brick : bricks) {
    if (brick.empty()) continue;
    std::fill(brick.begin(), brick.end(), Ref<BlockBaseController>());
    spare.bricks.push_back(std::move(brick));
    brick = Brick();
  }
  bricks.clear();
  if (spare.table.capacity() < bricks.capacity()) spare.table = std::move(bricks);
  bricks = {};
  size = usedMin = usedMax = bricksSize = GridPos(0);
}

}  // namespace tw
