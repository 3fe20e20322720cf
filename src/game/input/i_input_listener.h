#pragma once

#include "game/stage_data/grid_pos.h"

namespace tw {

// A source of held inputs that InputController polls once per frame.
class IInputListener {
 public:
  virtual ~IInputListener() = default;
  // The direction whose input is held now, or Direction::Neutral when none is.
  virtual GridPos GetMoveInput() = 0;
  // Whether the undo input is held now.
  virtual bool GetUndoInput() = 0;
};

}  // namespace tw
