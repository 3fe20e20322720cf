/*
 * Hands a subscription's handle over to a scene object; a component passes on its own object.
 */
#include "engine/reactive/subscription.h"

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace tw {

void Subscription::AddTo(SceneObject& object) {
  object.BindSubscription(std::move(*this));
}

void Subscription::AddTo(Component& component) {
  AddTo(component.Object());
}

}  // namespace tw
