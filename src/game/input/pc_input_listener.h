#pragma once

#include "engine/scene/component.h"
#include "game/input/i_input_listener.h"

namespace tw {

// Keyboard input: arrow keys move; Delete, Backspace or Z undo.
class PCInputListener : public Component, public IInputListener {
 public:
  GridPos GetMoveInput() override;
  bool GetUndoInput() override;
};

}  // namespace tw
