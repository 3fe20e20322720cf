/*
 * Registers the close button in Awake; a press destroys the object that carries this component.
 */
#include "common/kit/screens/setting_canvas_controller.h"

#include "common/kit/button_extensions.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"

namespace tw {

SettingCanvasController::SettingCanvasController(Button* closeButton) : closeButton(closeButton) {}

void SettingCanvasController::Awake() {
  // Refers to the object itself, so the callback can test that it still exists.
  Ref<SceneObject> canvas(&Object());
  ButtonExtensions::OnClick(closeButton.Get(), [canvas] {
    if (SceneObject* o = canvas.Get()) o->Destroy();
  });
}

}  // namespace tw
