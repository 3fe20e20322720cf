#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class StageSelectCanvas;

// Keys on the stage-select screens: on the group picker Left/Right page, on the map the
// arrows move the focus between the stages, locked ones included; Enter or Space chooses,
// Escape or Backspace goes back. The UI's own focus (Tab) leaves the arrows to this; what
// it has focused, Enter presses through it. A gamepad calls the same three actions.
class StageSelectInputListener : public Component {
 public:
  explicit StageSelectInputListener(StageSelectCanvas* canvas);

  // x right, y up.
  void Navigate(glm::ivec2 direction);
  void Submit();
  void Cancel();

 protected:
  void Update() override;

 private:
  static void DropUiFocus();

  Ref<StageSelectCanvas> canvas;
};

}  // namespace tw
