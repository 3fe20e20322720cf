#include "game/model/block_grid.h"

#include <algorithm>

#include "game/model/block_base_controller.h"

namespace tw {

BlockGrid::BlockGrid(GridPos s) : size(glm::max(s, GridPos(0))) {
  cells.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) *
               static_cast<size_t>(size.z));
}

}  // namespace tw
