/*
 * Maps input values to unit grid steps; unknown values become Neutral, which IsMove rejects, as it
 * does Up and Down.
 */
#include "game/model/direction.h"

namespace tw {

GridPos Direction::FromInputType(InputType input) {
  // Relies on InputType's numeric values following the case order below.
  return FromInputIndex(static_cast<int>(input));
}

GridPos Direction::FromInputIndex(int index) {
  switch (index) {
    case 0:
      return XPlus;
    case 1:
      return XMinus;
    case 2:
      return ZPlus;
    case 3:
      return ZMinus;
    default:
      return Neutral;
  }
}

bool Direction::IsMove(const GridPos& direction) {
  return direction == XPlus || direction == XMinus || direction == ZPlus || direction == ZMinus;
}

}  // namespace tw
