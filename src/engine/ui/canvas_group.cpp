/*
 * Walks from an object up through its ancestors to combine the enabled groups into one opacity or
 * one yes/no answer.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/scene_object.h"

namespace tw {

namespace {
template <class F>
void ForGroups(const SceneObject& object, F&& visit) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->Object().GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!visit(*g)) return;
      // Takes effect only after this loop, so the other groups on the same object still count.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const SceneObject& object) {
  float a = 1.0f;
  ForGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool ok = true;
  // Assigns and returns the flag at once: the first false ends the walk.
  ForGroups(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace tw
