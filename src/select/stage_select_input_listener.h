#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class StageSelectCanvas;
class StageSelectDebugButton;

// Keys on the stage-select screens: on the group picker Left/Right page, on the map the
// arrows move the focus between the stages, locked ones included; Enter or Space chooses,
// Escape or Backspace goes back. The UI's own focus (Tab) leaves the arrows to this; what
// it has focused, Enter presses through it. A gamepad's pad moves as the arrows do, A
// chooses and B goes back.
class StageSelectInputListener : public Component {
 public:
  // `debugButton` (development mode only, may be null): while its panel is open the keys
  // are the panel's, and Escape closes it.
  explicit StageSelectInputListener(StageSelectCanvas* canvas,
                                    StageSelectDebugButton* debugButton = nullptr);

  // x right, y up.
  void Navigate(glm::ivec2 direction);
  void Submit();
  void Cancel();

 protected:
  void Awake() override;
  void Update() override;

 private:
  static void DropUiFocus();

  Ref<StageSelectCanvas> canvas;
  Ref<StageSelectDebugButton> debugButton;
};

}  // namespace tw
