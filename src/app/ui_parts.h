#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/text_layout.h"

namespace tw {

class RectTransform;
class Text;
class Transform;

// Building pieces for the screens made in code.
namespace ui_parts {

// A child object with a rect of this size at its parent's centre.
RectTransform& MakeRect(const std::string& name, Transform& parent, glm::vec2 size);
// A text that fills its parent's rect and lets pointers through.
Text& MakeLabel(Transform& parent, const std::string& value, float fontSize, glm::vec4 color,
                TextAnchor alignment = TextAnchor::MiddleCenter);

}  // namespace ui_parts
}  // namespace tw
