#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_input_listener.h"

namespace tw {

class MoveButtonRotator;

// Game controller input: the d-pad or the left stick moves, the way the on-screen button
// nearest its push points (as the arrow keys do); B undoes.
class PadInputListener : public Component, public IInputListener {
 public:
  // How far the stick must be pushed to move.
  static constexpr float STICK_THRESHOLD = 0.5f;

  // `panel` null: the buttons are taken as unturned.
  explicit PadInputListener(MoveButtonRotator* panel = nullptr);

  GridPos GetMoveInput() override;
  bool GetUndoInput() override;

 private:
  Ref<MoveButtonRotator> panel;
};

}  // namespace tw
