/*
 * Works out where a UI element lies from its anchors, pivot and sizeDelta, and maps points between
 * its own space, the canvas and the window. Rect gives the size and LocalMatrix the placement in
 * the parent; CanvasMatrix chains these up to the root canvas, and the corner and hit tests build
 * on it. Nothing is cached, so each query walks up the parents again and sees field changes at
 * once.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"

namespace tw {

namespace {

glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
  return glm::vec2(m * glm::vec3(p, 1.0f));
}

// The canvas on this object when it is the root of a UI (its rect is the whole canvas).
Canvas* RootCanvasOn(const SceneObject& o) {
  Canvas* c = o.GetComponent<Canvas>();
  return c && c->IsRoot() ? c : nullptr;
}

}  // namespace

void RectTransform::Awake() {}

void RectTransform::Stretch(glm::vec2 minMargin, glm::vec2 maxMargin) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  // The pivot's offset from the anchors' pivot point, for these margins.
  sizeDelta = -(minMargin + maxMargin);
  // With pivot 0.5, left margin 10 and right margin 30, sizeDelta is -40 and the offset 5 - 15 =
  // -10. In a parent 200 wide that is a width of 160 starting at 10.
  anchoredPosition = minMargin * (1.0f - pivot) - maxMargin * pivot;
}

void RectTransform::SetSize(int axis, float size) {
  const RectTransform* parent = ParentRect();
  const float parentSize = parent ? parent->Rect().size[axis] : 0.0f;
  // Solves the size formula in Rect for sizeDelta: 150 wide in a parent of 200 with anchors 0 and
  // 1 gives -50. The result holds for the parent's present size only.
  sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetSize(glm::vec2 size) {
  SetSize(0, size.x);
  SetSize(1, size.y);
}

RectTransform* RectTransform::ParentRect() const {
  for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (auto* r = t->Object().GetComponent<RectTransform>()) return r;
  }
  return nullptr;
}

Canvas* RectTransform::GetCanvas() const {
  Canvas* root = nullptr;
  for (Transform* t = &GetTransform(); t; t = t->Parent()) {
    // No early exit: the topmost canvas wins over nested ones.
    if (auto* c = t->Object().GetComponent<Canvas>()) root = c;
  }
  return root;
}

UiRect RectTransform::Rect() const {
  glm::vec2 size;
  if (Canvas* c = RootCanvasOn(Object())) {
    // A root canvas takes its size from the canvas, so its own anchors and sizeDelta have no
    // effect.
    size = c->Size();
  } else {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Rect().size : glm::vec2(0.0f);
    size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  }
  return UiRect{-pivot * size, size};
}

float RectTransform::ZRotation() const {
  const glm::vec3 x = GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  return glm::degrees(std::atan2(x.y, x.x));
}

glm::mat3 RectTransform::LocalMatrix() const {
  // Puts the canvas origin at the lower left corner: at 800 by 600 with pivot 0.5 the shift is
  // (400, 300), and the rect's min of (-400, -300) lands on (0, 0).
  if (Canvas* c = RootCanvasOn(Object())) return Translate(pivot * c->Size());
  const RectTransform* parent = ParentRect();
  const UiRect p = parent ? parent->Rect() : UiRect{};
  // The parent's rect is relative to the parent's pivot, so this point already is in the space the
  // parent's own matrix expects.
  const glm::vec2 anchorPoint = p.min + p.size * (anchorMin + (anchorMax - anchorMin) * pivot);
  const float angle = glm::radians(ZRotation());
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  const glm::vec3 s = GetTransform().LocalScale();
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(cs * s.x, sn * s.x, 0.0f);
  m[1] = glm::vec3(-sn * s.y, cs * s.y, 0.0f);
  m[2] = glm::vec3(anchorPoint + anchoredPosition, 1.0f);
  return m;
}

glm::mat3 RectTransform::CanvasMatrix() const {
  glm::mat3 m = LocalMatrix();
  if (RootCanvasOn(Object())) return m;
  for (const RectTransform* r = ParentRect(); r; r = r->ParentRect()) {
    // The parent goes on the left, so a point passes through the innermost matrix first.
    m = r->LocalMatrix() * m;
    if (RootCanvasOn(r->Object())) break;
  }
  return m;
}

std::array<glm::vec2, 4> RectTransform::CanvasCorners() const {
  const UiRect r = Rect();
  const glm::mat3 m = CanvasMatrix();
  return {Apply(m, r.min), Apply(m, {r.min.x, r.Max().y}), Apply(m, r.Max()),
          Apply(m, {r.Max().x, r.min.y})};
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  std::array<glm::vec2, 4> out{};
  const Canvas* c = GetCanvas();
  if (!c) return out;
  const auto corners = CanvasCorners();
  for (size_t i = 0; i < 4; ++i) out[i] = c->CanvasToScreen(corners[i]);
  return out;
}

UiRect RectTransform::ScreenRect() const {
  const auto corners = ScreenCorners();
  glm::vec2 lo = corners[0];
  glm::vec2 hi = corners[0];
  for (const glm::vec2& p : corners) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect{lo, hi - lo};
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
  const glm::mat3 m = CanvasMatrix();
  // A rect scaled to nothing covers nothing.
  if (std::abs(glm::determinant(m)) < 1e-12f) return false;
  // The point is taken back into the rect's own space, where a plain axis-aligned test holds even
  // for a rotated element.
  return Rect().Contains(Apply(glm::inverse(m), canvasPoint));
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  const Canvas* c = GetCanvas();
  return c && ContainsCanvasPoint(c->ScreenToCanvas(screen));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
  const Canvas* c = GetCanvas();
  if (!c) return glm::vec2(0.0f);
  const glm::mat3 m = CanvasMatrix();
  // The zero returned here and without a canvas is also the pivot's own position, so callers
  // cannot tell the cases apart.
  if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(0.0f);
  return Apply(glm::inverse(m), c->ScreenToCanvas(screen));
}

}  // namespace tw
