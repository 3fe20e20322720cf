#pragma once

#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace tw::SceneExtensions {

// Every T on the scene's roots and their active descendants, root by root in root order,
// depth first within a root. Objects that are inactive in the hierarchy are skipped.
template <class T>
std::vector<T*> GetComponentsInScene(const Scene& scene) {
  std::vector<T*> out;
  // A copy: a root may be added or removed while the caller works through the result.
  const std::vector<SceneObject*> roots = scene.Roots();
  for (SceneObject* root : roots) {
    for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace tw::SceneExtensions
