/*
 * Reads the controller into one arrow angle, then lets ViewDirection combine it with the panel's
 * angle to get a grid direction. Both polls report nothing while a modal layer is open. Held
 * inputs are returned on every poll; InputController decides when they repeat.
 */
#include "game/input/pad_input_listener.h"

#include <array>
#include <cmath>
#include <optional>

#include "common/kit/modal_layer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/input/move_button_rotator.h"
#include "game/input/view_directions.h"
#include "game/model/direction.h"

namespace tw {

namespace {

std::optional<float> ArrowOf(const Input& input) {
  // The d-pad first, in the arrow keys' order.
  static constexpr std::array<std::pair<PadButton, float>, 4> DPAD{{
      {PadButton::DPadRight, ARROW_RIGHT},
      {PadButton::DPadLeft, ARROW_LEFT},
      {PadButton::DPadUp, ARROW_UP},
      {PadButton::DPadDown, ARROW_DOWN},
  }};
  for (const auto& [button, arrow] : DPAD) {
    if (input.GetPad(button)) return arrow;
  }
  // The stick by its stronger axis.
  const glm::vec2 stick = input.PadStick();
  // Uses the length over both axes: (0.4, 0.4) is about 0.57 and counts, while (0.3, 0.3) is about
  // 0.42 and does not.
  if (glm::length(stick) < PadInputListener::STICK_THRESHOLD) return std::nullopt;
  // On a tie the horizontal axis wins, so (0.4, 0.4) gives ARROW_RIGHT.
  if (std::abs(stick.x) >= std::abs(stick.y)) return stick.x > 0 ? ARROW_RIGHT : ARROW_LEFT;
  return stick.y > 0 ? ARROW_UP : ARROW_DOWN;
}

}  // namespace

PadInputListener::PadInputListener(MoveButtonRotator* panel) : panel(panel) {}

GridPos PadInputListener::GetMoveInput() {
  // A panel or card over the stage keeps the pad to itself.
  if (ModalLayer::AnyOpen()) return Direction::Neutral;
  const std::optional<float> arrow = ArrowOf(Engine::I().GetInput());
  if (!arrow) return Direction::Neutral;
  const MoveButtonRotator* p = panel.Get();
  return ViewDirection(*arrow, p ? p->Angle() : 0.0f);
}

bool PadInputListener::GetUndoInput() {
  if (ModalLayer::AnyOpen()) return false;
  return Engine::I().GetInput().GetPad(PadButton::B);
}

}  // namespace tw
