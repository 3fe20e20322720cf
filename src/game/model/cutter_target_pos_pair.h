#pragma once

#include <array>

#include "game/stage_data/grid_pos.h"

namespace tw {

class Transform;

// The two cells a cutter watches: [0] the cell above it, [1] that cell's neighbour on the
// blade's side.
using CutterTargetPosPair = std::array<GridPos, 2>;

// What the rules need to know of a cutter; the cutter block implements it.
class ICutterBlock {
 public:
  virtual ~ICutterBlock() = default;
  virtual const CutterTargetPosPair& TargetPosPair() const = 0;
};

// Target cells of a cutter standing at `pos`, from the world positions of the block and of
// its blade marker (the block already placed and turned): the marker's offset doubled and
// rounded selects the neighbour, so a turned cutter watches the turned pair.
CutterTargetPosPair ComputeCutterTargetPosPair(GridPos pos, const Transform& block,
                                               const Transform& cutterMarker);

}  // namespace tw
