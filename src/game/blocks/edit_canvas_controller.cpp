/*
 * Destroys the object it sits on as soon as it awakes.
 */
#include "game/blocks/edit_canvas_controller.h"

#include "engine/scene/scene_object.h"

namespace tw {

void EditCanvasController::Awake() {
  Object().Destroy();
}

}  // namespace tw
