#include "game/input/pc_input_listener.h"

#include <array>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/model/direction.h"

namespace tw {

GridPos PCInputListener::GetMoveInput() {
  // Tested in this order; the first held key wins.
  static const std::array<std::pair<Key, GridPos>, 4> MOVE_KEYS{{
      {Key::Right, Direction::XPlus},
      {Key::Left, Direction::XMinus},
      {Key::Up, Direction::ZPlus},
      {Key::Down, Direction::ZMinus},
  }};
  const Input& input = Engine::I().GetInput();
  for (const auto& [key, direction] : MOVE_KEYS) {
    if (input.GetKey(key)) return direction;
  }
  return Direction::Neutral;
}

bool PCInputListener::GetUndoInput() {
  const Input& input = Engine::I().GetInput();
  return input.GetKey(Key::Delete) || input.GetKey(Key::Backspace) || input.GetKey(Key::Z);
}

}  // namespace tw
