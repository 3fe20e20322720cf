/*
 * Creates objects with a rect, and labels on top of such rects; both functions return the new
 * component so that callers can adjust it further.
 */
#include "app/ui_parts.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tw::ui_parts {

RectTransform& MakeRect(const std::string& name, Transform& parent, glm::vec2 size) {
  SceneObject& o = SceneObject::Create(name, &parent);
  auto& rect = o.AddComponent<RectTransform>();
  rect.sizeDelta = size;
  return rect;
}

Text& MakeLabel(Transform& parent, const std::string& value, float fontSize, glm::vec4 color,
                TextAnchor alignment) {
  RectTransform& rect = MakeRect("Label", parent, glm::vec2(0.0f));
  // The zero size passed above then means no margin, so the label matches its parent.
  rect.Stretch();
  auto& text = rect.Object().AddComponent<Text>(value);
  text.fontSize = fontSize;
  text.alignment = alignment;
  text.wrap = false;
  text.SetColor(color);
  text.raycastTarget = false;
  return text;
}

}  // namespace tw::ui_parts
