#include "game/input/view_directions.h"

#include <cmath>

#include "game/model/direction.h"

namespace tw {

namespace {

// Angles that differ by less than this are the same: a panel turned by 90 degrees reads
// back as 89.99999 or 90.00001.
constexpr float SAME_ANGLE = 1e-3f;

// `degrees` folded into (-180, 180].
float Signed(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

}  // namespace

GridPos ViewDirection(float arrowAngle, float panelAngle) {
  static constexpr std::array<GridPos, 4> DIRECTIONS{Direction::XPlus, Direction::XMinus,
                                                     Direction::ZPlus, Direction::ZMinus};
  GridPos best = Direction::Neutral;
  float bestDistance = 360.0f;
  float bestOffset = 0.0f;
  for (size_t i = 0; i < DIRECTIONS.size(); ++i) {
    // How far the button sits counterclockwise of the arrow.
    const float offset = Signed(MOVE_BUTTON_ANGLES[i] + panelAngle - arrowAngle);
    const float distance = std::abs(offset);
    const bool tie = std::abs(distance - bestDistance) < SAME_ANGLE;
    // In a tie the button counterclockwise of the arrow is the one a smaller camera turn
    // brings nearest.
    if ((!tie && distance < bestDistance) || (tie && offset > bestOffset)) {
      best = DIRECTIONS[i];
      bestDistance = distance;
      bestOffset = offset;
    }
  }
  return best;
}

}  // namespace tw
