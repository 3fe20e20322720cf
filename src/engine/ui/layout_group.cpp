/*
 * Places the children of an object one after another by writing their anchors, sizes and
 * positions. Rebuild works from the inside out: nested groups first, then the object's own size
 * from StackedSize, then the children, since each step reads sizes the one before may change.
 */
#include "engine/ui/layout_group.h"

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace tw {

namespace {

// The children the layout places: active, not on their way out, with a rect.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& o) {
  std::vector<RectTransform*> out;
  for (Transform* child : o.GetTransform().Children()) {
    SceneObject& c = child->Object();
    if (!c.ActiveSelf() || c.IsDestroying()) continue;
    if (auto* r = c.GetComponent<RectTransform>()) out.push_back(r);
  }
  return out;
}

}  // namespace

float LayoutGroup::StackedSize() {
  const int a = Along();
  const auto children = LaidOutChildren(Object());
  float total = a == 0 ? padding.left + padding.right : padding.top + padding.bottom;
  for (RectTransform* r : children) total += r->Size()[a];
  if (children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
  return total;
}

void LayoutGroup::Rebuild() {
  RectTransform* own = Object().GetComponent<RectTransform>();
  if (!own) return;
  const auto children = LaidOutChildren(Object());
  for (RectTransform* r : children) {
    for (LayoutGroup* nested : r->Object().GetComponents<LayoutGroup>()) {
      if (nested->Enabled()) nested->Rebuild();
    }
  }
  const int a = Along();
  const int cross = 1 - a;
  if (fitContent) own->SetSize(a, StackedSize());
  const glm::vec2 size = own->Size();
  const float crossStart = cross == 0 ? padding.left : padding.top;
  const float crossInner =
      size[cross] - (cross == 0 ? padding.left + padding.right : padding.top + padding.bottom);
  // Distances from the parent's upper left corner, rightwards and downwards.
  float cursor = a == 0 ? padding.left : padding.top;
  for (RectTransform* r : children) {
    // Read before the anchors change, because a child with spread anchors takes part of its size
    // from them. Once they meet at one point, sizeDelta alone is the size.
    glm::vec2 childSize = r->Size();
    if (stretchCross) childSize[cross] = crossInner;
    glm::vec2 topLeft;
    topLeft[a] = cursor;
    topLeft[cross] = crossStart + (crossInner - childSize[cross]) * crossAlignment;
    r->SetAnchor({0.0f, 1.0f});
    r->sizeDelta = childSize;
    // Turns the downward distance of the top edge into the pivot's y-up offset: top 10, height 40
    // and pivot 0.5 give -(10 + 20) = -30.
    r->anchoredPosition = {topLeft.x + r->pivot.x * childSize.x,
                           -(topLeft.y + (1.0f - r->pivot.y) * childSize.y)};
    cursor += childSize[a] + spacing;
  }
}

}  // namespace tw
