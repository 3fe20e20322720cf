#pragma once

#include <glm/glm.hpp>

#include "engine/tween/tween.h"

namespace tw {

class Graphic;
class UiImage;
class CanvasGroup;
class RectTransform;

// Tween shortcuts for UI elements. Each stops by itself once its object is removed.
namespace UiTweens {

// Alpha of a graphic's colour (image or text), or of a group.
TweenHandle Fade(Graphic& graphic, float end, double d);
TweenHandle Fade(CanvasGroup& group, float end, double d);
// Colour, RGBA.
TweenHandle Color(Graphic& graphic, glm::vec4 end, double d);
TweenHandle FillAmount(UiImage& image, float end, double d);
TweenHandle AnchorPos(RectTransform& rect, glm::vec2 end, double d);
TweenHandle AnchorPosX(RectTransform& rect, float end, double d);
TweenHandle AnchorPosY(RectTransform& rect, float end, double d);
TweenHandle SizeDelta(RectTransform& rect, glm::vec2 end, double d);

}  // namespace UiTweens
}  // namespace tw
