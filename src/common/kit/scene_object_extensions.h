#pragma once

namespace tw {
class SceneObject;
}

namespace tw::SceneObjectExtensions {

// Destroys every child object, last first; they go at the end of the frame.
void DestroyChildren(SceneObject& parent);
// Activates or deactivates every child, last first.
void SetActiveChildren(SceneObject& parent, bool isActive);

}  // namespace tw::SceneObjectExtensions
