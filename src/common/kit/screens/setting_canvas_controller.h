#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Button;

// A settings canvas that removes itself when its close button is pressed (guarded).
class SettingCanvasController : public Component {
 public:
  explicit SettingCanvasController(Button* closeButton);

 protected:
  void Awake() override;

 private:
  Ref<Button> closeButton;
};

}  // namespace tw
