/*
 * Reads the engine's keyboard state on each call and keeps none of its own, turning held keys into
 * a grid direction or an undo flag.
 */
#include "game/turn/pc_input_listener.h"

#include <array>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace tw {

glm::ivec3 PCInputListener::GetMoveInput() {
  // Tested in this order; the first held key wins.
  static const std::array<std::pair<Key, glm::ivec3>, 4> MOVE_KEYS{{
      {Key::Right, {1, 0, 0}},
      {Key::Left, {-1, 0, 0}},
      {Key::Up, {0, 0, 1}},
      {Key::Down, {0, 0, -1}},
  }};
  const Input& input = Engine::I().GetInput();
  // With Right and Up both held the result is (1, 0, 0), never a diagonal.
  for (const auto& [key, direction] : MOVE_KEYS) {
    if (input.GetKey(key)) return direction;
  }
  return glm::ivec3(0);
}

bool PCInputListener::GetUndoInput() {
  const Input& input = Engine::I().GetInput();
  // Holding one of the three keys is enough.
  return input.GetKey(Key::Delete) || input.GetKey(Key::Backspace) || input.GetKey(Key::Z);
}

}  // namespace tw
