#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class StageSelectCanvas;

// Keys on the stage-select screens: on the group picker Left/Right page, on the map the
// arrows move the focus; Enter or Space chooses, Escape or Backspace goes back. A gamepad
// calls the same three actions.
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
  Ref<StageSelectCanvas> canvas;
};

}  // namespace tw
