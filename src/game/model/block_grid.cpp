#include "game/model/block_grid.h"

#include <algorithm>
#include <utility>

#include "game/model/block_base_controller.h"

namespace tw {

namespace {
// Storage of a grid that went away, every cell empty. Never freed: grids held by statics
// go away during static destruction.
std::vector<Ref<BlockBaseController>>& Spare() {
  static auto* spare = new std::vector<Ref<BlockBaseController>>();
  return *spare;
}
}  // namespace

BlockGrid::BlockGrid(GridPos s) : size(glm::max(s, GridPos(0))), usedMin(size) {
  const size_t count =
      static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * static_cast<size_t>(size.z);
  if (Spare().capacity() >= count) cells = std::move(Spare());
  cells.resize(count);
}

BlockGrid::BlockGrid(BlockGrid&& other) noexcept
    : size(std::exchange(other.size, GridPos(0))),
      usedMin(std::exchange(other.usedMin, GridPos(0))),
      usedMax(std::exchange(other.usedMax, GridPos(0))),
      cells(std::move(other.cells)) {
  other.cells.clear();
}

BlockGrid& BlockGrid::operator=(BlockGrid&& other) noexcept {
  if (this == &other) return *this;
  Recycle();
  size = std::exchange(other.size, GridPos(0));
  usedMin = std::exchange(other.usedMin, GridPos(0));
  usedMax = std::exchange(other.usedMax, GridPos(0));
  cells = std::move(other.cells);
  other.cells.clear();
  return *this;
}

BlockGrid::~BlockGrid() {
  Recycle();
}

void BlockGrid::Recycle() {
  if (cells.capacity() == 0) return;
  for (int y = usedMin.y; y < usedMax.y; ++y) {
    for (int z = usedMin.z; z < usedMax.z; ++z) {
      const size_t row = Index({usedMin.x, y, z});
      std::fill_n(cells.begin() + static_cast<ptrdiff_t>(row), usedMax.x - usedMin.x,
                  Ref<BlockBaseController>());
    }
  }
  std::vector<Ref<BlockBaseController>>& spare = Spare();
  if (spare.capacity() < cells.capacity()) spare = std::move(cells);
  cells = {};
  size = usedMin = usedMax = GridPos(0);
}

}  // namespace tw
