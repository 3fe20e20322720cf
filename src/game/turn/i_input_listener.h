#pragma once

#include <glm/vec3.hpp>

namespace tw {

// A source of held inputs that InputController polls once per frame.
class IInputListener {
 public:
  virtual ~IInputListener() = default;
  // The direction whose input is held now, or (0, 0, 0) when none is.
  virtual glm::ivec3 GetMoveInput() = 0;
  // Whether the undo input is held now.
  virtual bool GetUndoInput() = 0;
};

}  // namespace tw
