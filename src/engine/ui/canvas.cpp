/*
 * Converts points between canvas units, window pixels and drawable pixels, and tracks the enabled
 * canvases. Conversions derive the scale from the current window size on each call, so a resize
 * needs no notification. OnEnable and OnDisable keep one shared list, which Roots filters down to
 * the outermost canvases and sorts for drawing.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/sort_in_place.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace tw {

namespace {
// Never freed: components may leave after static destruction began.
std::vector<Canvas*>& List() {
  static auto* list = new std::vector<Canvas*>();
  return *list;
}
}  // namespace

float Canvas::ComputeScaleFactor(glm::vec2 screenSize, glm::vec2 reference, float match) {
  // A window or reference without area has no usable ratio or logarithm; 1 keeps the divisions by
  // the scale in Size and ScreenToCanvas finite.
  if (screenSize.x <= 0.0f || screenSize.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
    return 1.0f;
  }
  // Blending on a log scale keeps the scale symmetric: twice as wide and half as tall
  // averages to 1, not to 1.25.
  const float logWidth = std::log2(screenSize.x / reference.x);
  const float logHeight = std::log2(screenSize.y / reference.y);
  const float t = std::clamp(match, 0.0f, 1.0f);
  // With a 2160x1920 window, a 1080x1920 reference and a match of 0.5, the logs are 1 and 0, so
  // the scale is 2^0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::ScaleFactor() const {
  return ComputeScaleFactor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

float Canvas::PixelScale() const {
  const glm::vec2 window(Platform::I().WindowSize());
  const glm::vec2 drawable(Platform::I().DrawableSize());
  if (window.x <= 0.0f || drawable.x <= 0.0f) return 1.0f;
  return drawable.x / window.x;
}

glm::vec2 Canvas::ScreenSize() const {
  return glm::vec2(Platform::I().WindowSize());
}

glm::vec2 Canvas::Size() const {
  return ScreenSize() / ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
  const float s = ScaleFactor();
  // The flip uses window pixels, so it comes before the division: at 1920 high and scale 2, screen
  // y 0 becomes 960, the top edge.
  return {screen.x / s, (ScreenSize().y - screen.y) / s};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 p) const {
  const float s = ScaleFactor();
  return {p.x * s, ScreenSize().y - p.y * s};
}

glm::vec2 Canvas::CanvasToDrawable(glm::vec2 p) const {
  return CanvasToScreen(p) * PixelScale();
}

bool Canvas::IsRoot() const {
  // Starts at the parent, so a canvas does not rule itself out.
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->Object().GetComponent<Canvas>()) return false;
  }
  return true;
}

std::vector<Canvas*> Canvas::Roots() {
  std::vector<Canvas*> out;
  Roots(out);
  return out;
}

void Canvas::Roots(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : List()) {
    if (c->IsRoot()) out.push_back(c);
  }
  StableSortInPlace(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
}

void Canvas::Awake() {
  if (!Object().GetComponent<RectTransform>()) Object().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  List().push_back(this);
}

void Canvas::OnDisable() {
  std::erase(List(), this);
}

}  // namespace tw
