#pragma once

#include <array>

#include "game/stage_data/grid_pos.h"

namespace tw {

// Where each move button sits on its panel, in degrees counterclockwise from the panel's
// right: the screen direction of its world direction under the camera's yaw of 45 degrees
// and an unturned rig (+x up right, +z up left, -x down left, -z down right). In the order
// XPlus, XMinus, ZPlus, ZMinus.
inline constexpr std::array<float, 4> MOVE_BUTTON_ANGLES{45.0f, 225.0f, 135.0f, 315.0f};

// Screen angles of the arrows of keys and pads, counterclockwise from the right.
inline constexpr float ARROW_RIGHT = 0.0f;
inline constexpr float ARROW_UP = 90.0f;
inline constexpr float ARROW_LEFT = 180.0f;
inline constexpr float ARROW_DOWN = 270.0f;

// The direction of the move button that shows nearest to an arrow at `arrowAngle` while
// the panel is turned by `panelAngle` (both degrees, counterclockwise), so keys and pads
// move the way the on-screen buttons point whatever the camera's turn. Exactly between two
// buttons the one reached by the smaller camera turn wins: on an unturned panel, right
// is +x, left -x, up +z and down -z.
GridPos ViewDirection(float arrowAngle, float panelAngle);

}  // namespace tw
