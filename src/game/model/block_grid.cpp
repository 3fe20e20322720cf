/*
 * Stores the grid as a table of bricks and passes storage from dead grids to new ones through one
 * shared pool. A constructor takes a table, TakeBrick hands out cells, and Recycle gives both back
 * on destruction or move assignment. The pool has no lock, and it relies on everything returned
 * being already emptied.
 */
#include "game/model/block_grid.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/model/block_base_controller.h"

namespace tw {

namespace {
constexpr size_t SLAB_BRICKS = 64;
// What grids that went away leave behind: their brick table (every entry null) and their
// bricks (every cell empty), and the slabs the bricks are cut from. Never freed: grids held
// by statics go away during static destruction.
struct Spare {
  std::vector<Ref<BlockBaseController>*> table;
  std::vector<Ref<BlockBaseController>*> bricks;
  std::vector<std::unique_ptr<Ref<BlockBaseController>[]>> slabs;
};
Spare& Spares() {
  static auto* spare = new Spare();
  return *spare;
}
}  // namespace

// usedMin starts at the far corner and usedMax at zero, an empty box that the first Set shrinks to
// exactly one cell.
BlockGrid::BlockGrid(GridPos s) : size(glm::max(s, GridPos(0))), usedMin(size) {
  // Rounds up: 17 cells need (17 + 7) / 8 = 3 bricks, 16 need 2.
  bricksSize = (size + GridPos(BRICK - 1)) / BRICK;
  const size_t count = static_cast<size_t>(bricksSize.x) * static_cast<size_t>(bricksSize.y) *
                       static_cast<size_t>(bricksSize.z);
  Spare& spare = Spares();
  if (spare.table.capacity() >= count) bricks = std::move(spare.table);
  bricks.assign(count, nullptr);
}

BlockGrid::BlockGrid(const BlockGrid& other)
    : size(other.size),
      usedMin(other.usedMin),
      usedMax(other.usedMax),
      bricksSize(other.bricksSize),
      bricks(other.bricks.size(), nullptr) {
  // Copies get bricks of their own, so later Sets in one grid don't show in the other.
  for (size_t i = 0; i < bricks.size(); ++i) {
    if (!other.bricks[i]) continue;
    bricks[i] = TakeBrick();
    std::copy_n(other.bricks[i], BRICK_CELLS, bricks[i]);
  }
}

BlockGrid& BlockGrid::operator=(const BlockGrid& other) {
  if (this != &other) *this = BlockGrid(other);
  return *this;
}

// The source is left with size zero, so Contains refuses every cell before its emptied table is
// indexed.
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

BlockGrid::Cell* BlockGrid::TakeBrick() {
  Spare& spare = Spares();
  if (spare.bricks.empty()) {
    spare.slabs.push_back(std::make_unique<Cell[]>(SLAB_BRICKS * BRICK_CELLS));
    Cell* slab = spare.slabs.back().get();
    // Room for every brick there is, so giving them back never allocates.
    spare.bricks.reserve(spare.slabs.size() * SLAB_BRICKS);
    // Pushed last to first, so taking from the back hands out the slab in ascending address order.
    for (size_t i = SLAB_BRICKS; i-- > 0;) spare.bricks.push_back(slab + i * BRICK_CELLS);
  }
  Cell* brick = spare.bricks.back();
  spare.bricks.pop_back();
  return brick;
}

void BlockGrid::Recycle() {
  if (bricks.capacity() == 0) return;
  Spare& spare = Spares();
  for (Cell*& brick : bricks) {
    if (!brick) continue;
    // Must happen before the brick is pooled: TakeBrick hands it out without clearing it.
    std::fill_n(brick, BRICK_CELLS, Cell());
    spare.bricks.push_back(brick);
    brick = nullptr;
  }
  // Only the larger table is kept; all its entries are null by now.
  if (spare.table.capacity() < bricks.capacity()) spare.table = std::move(bricks);
  bricks = {};
  size = usedMin = usedMax = bricksSize = GridPos(0);
}

}  // namespace tw
