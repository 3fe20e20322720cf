/*
 * Gives each graphic the rect it is drawn in and hit against, adding a RectTransform when its
 * object has none.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace tw {

void Graphic::Awake() {
  rect = Object().GetComponent<RectTransform>();
  if (!rect) rect = &Object().AddComponent<RectTransform>();
}

RectTransform& Graphic::Rect() const {
  if (!rect) {
    // Before Awake (an inactive object): find or make it now.
    auto* self = const_cast<Graphic*>(this);
    // The pointer is cached through the const_cast, so even a const call such as HitTest may add a
    // component to the object.
    self->rect = Object().GetComponent<RectTransform>();
    if (!self->rect) self->rect = &Object().AddComponent<RectTransform>();
  }
  return *rect;
}

void Graphic::SetMaskableInChildren(SceneObject& root, bool value) {
  for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) g->maskable = value;
}

bool Graphic::HitTest(glm::vec2 screen) const {
  return Rect().ContainsScreenPoint(screen);
}

}  // namespace tw
