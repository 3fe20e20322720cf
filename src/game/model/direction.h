#pragma once

#include "game/stage_data/grid_pos.h"
#include "game/stage_data/input_type.h"

namespace tw {

// The four move directions on the horizontal plane, and "no move".
struct Direction {
  static constexpr GridPos Neutral{0, 0, 0};
  static constexpr GridPos XPlus{1, 0, 0};
  static constexpr GridPos XMinus{-1, 0, 0};
  static constexpr GridPos ZPlus{0, 0, 1};
  static constexpr GridPos ZMinus{0, 0, -1};
  static constexpr GridPos Up{0, 1, 0};
  static constexpr GridPos Down{0, -1, 0};

  static GridPos FromInputType(InputType input);
  // A stored input value (0 = +x, 1 = -x, 2 = +z, 3 = -z); anything else is no move.
  static GridPos FromInputIndex(int index);
  static bool IsMove(const GridPos& direction);
};

}  // namespace tw
