/*
 * Finds the nearest object, going upward from a given one, that has an active component
 * implementing the requested handler interface.
 */
#pragma once

// Template bodies of EventSystem.

#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"

namespace tw {

namespace ui_detail {
template <class H>
bool HasHandler(const SceneObject& o) {
  for (H* h : o.GetComponents<H>()) {
    // Disabled handlers do not count, so the search passes on to the parent.
    if (auto* c = dynamic_cast<Component*>(h); c && c->IsActiveAndEnabled()) return true;
  }
  return false;
}
}  // namespace ui_detail

template <class H>
SceneObject* EventSystem::HandlerObject(SceneObject* object) {
  for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
    if (ui_detail::HasHandler<H>(t->Object())) return &t->Object();
  }
  return nullptr;
}

}  // namespace tw
