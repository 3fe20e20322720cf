#include "common/kit/scene_object_extensions.h"

#include <vector>

#include "common/kit/transform_extensions.h"
#include "engine/scene/scene_object.h"

namespace tw::SceneObjectExtensions {

void DestroyChildren(SceneObject& parent) {
  TransformExtensions::DestroyChildren(parent.GetTransform());
}

void SetActiveChildren(SceneObject& parent, bool isActive) {
  // A copy: enable and disable handlers may rearrange the children.
  const std::vector<Transform*> children = parent.GetTransform().Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->Object().SetActive(isActive);
  }
}

}  // namespace tw::SceneObjectExtensions
