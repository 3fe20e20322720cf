#pragma once

#include "engine/scene/component.h"

namespace tw {

class SceneObject;

// Fades and gates a whole subtree: its alpha multiplies the alpha of every graphic below,
// `interactable` false makes every button below inert, `blocksRaycasts` false lets
// pointers pass through the subtree to what lies beneath. A disabled group does nothing.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Stops the walk here: groups above this one are not applied.
  bool ignoreParentGroups = false;

  float GetAlpha() const { return alpha; }
  void SetAlpha(float value) { alpha = value; }

  // The product of the enabled groups on the object and above it.
  static float AlphaOf(const SceneObject& object);
  // False when an enabled group on the object or above it says otherwise.
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace tw
