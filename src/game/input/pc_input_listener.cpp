#include "game/input/pc_input_listener.h"

#include <array>

#include "common/kit/modal_layer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/development_mode.h"
#include "game/input/move_button_rotator.h"
#include "game/input/view_directions.h"
#include "game/model/direction.h"

namespace tw {

PCInputListener::PCInputListener(MoveButtonRotator* panel) : panel(panel) {}

GridPos PCInputListener::GetMoveInput() {
  // A panel or card over the stage keeps the keys to itself.
  if (ModalLayer::AnyOpen()) return Direction::Neutral;
  // Tested in this order; the first held key wins.
  struct MoveKey {
    Key key;
    float arrow;
    bool letter;  // W, A, S, D: not in development mode
  };
  static constexpr std::array<MoveKey, 8> MOVE_KEYS{{
      {Key::Right, ARROW_RIGHT, false},
      {Key::Left, ARROW_LEFT, false},
      {Key::Up, ARROW_UP, false},
      {Key::Down, ARROW_DOWN, false},
      {Key::D, ARROW_RIGHT, true},
      {Key::A, ARROW_LEFT, true},
      {Key::W, ARROW_UP, true},
      {Key::S, ARROW_DOWN, true},
  }};
  const Input& input = Engine::I().GetInput();
  const bool letters = !IsDevelopmentMode();
  const MoveButtonRotator* p = panel.Get();
  const float panelAngle = p ? p->Angle() : 0.0f;
  for (const MoveKey& k : MOVE_KEYS) {
    if ((letters || !k.letter) && input.GetKey(k.key)) return ViewDirection(k.arrow, panelAngle);
  }
  return Direction::Neutral;
}

bool PCInputListener::GetUndoInput() {
  if (ModalLayer::AnyOpen()) return false;
  const Input& input = Engine::I().GetInput();
  return input.GetKey(Key::Delete) || input.GetKey(Key::Backspace) || input.GetKey(Key::Z);
}

}  // namespace tw
