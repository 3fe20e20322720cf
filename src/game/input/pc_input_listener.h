#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/input/i_input_listener.h"

namespace tw {

class MoveButtonRotator;

// Keyboard input: arrow keys move (and W, A, S, D outside development mode, where A plays
// the solution); Delete, Backspace or Z undo. A key moves the way the on-screen button
// nearest its arrow points, so keys and buttons agree however the camera is turned.
class PCInputListener : public Component, public IInputListener {
 public:
  // `panel` null: the buttons are taken as unturned.
  explicit PCInputListener(MoveButtonRotator* panel = nullptr);

  GridPos GetMoveInput() override;
  bool GetUndoInput() override;

 private:
  Ref<MoveButtonRotator> panel;
};

}  // namespace tw
