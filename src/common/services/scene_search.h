#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace tw {

// The first component of type T on an active object of `scene`, root objects in order,
// each with its active descendants depth first.
template <class T>
T* FindInScene(const Scene& scene) {
  for (SceneObject* root : scene.Roots()) {
    if (root->IsDestroying()) continue;
    if (T* found = root->GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

// The first active T of the loaded scenes: the active scene, then the persistent objects.
template <class T>
T* FindInLoadedScenes() {
  World& world = Engine::I().GetWorld();
  if (T* found = FindInScene<T>(world.ActiveScene())) return found;
  return FindInScene<T>(world.PersistentScene());
}

// "tw::SEManager" for tw::SEManager: the name the log shows for a type.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace tw
