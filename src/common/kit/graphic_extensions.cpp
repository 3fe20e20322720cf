/*
 * Changes one component of a colour, position or size and leaves the others. A rect's canvas x and
 * y are not stored but come out of its matrix, so setting them turns the distance still to go into
 * a change of anchoredPosition. The z setters go through the Transform instead.
 */
#include "common/kit/graphic_extensions.h"

#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tw {

void GraphicExtensions::SetAlpha(Graphic& target, float alpha) {
  glm::vec4 c = target.GetColor();
  c.a = alpha;
  target.SetColor(c);
}

void SpriteExtensions::SetAlpha(MeshRenderer& spriteRenderer, float alpha) {
  Material& material = spriteRenderer.GetMaterial();
  glm::vec4 c = material.Color();
  c.a = alpha;
  material.SetColor(c);
}

namespace {

// The rect's pivot in canvas space: what a UI element's world position is.
glm::vec2 CanvasPosition(const RectTransform& rect) {
  // The third column of a 2-D affine matrix is its translation, the point where the local origin
  // lands.
  return glm::vec2(rect.CanvasMatrix()[2]);
}

// Moves the pivot to `target` in canvas space. The offset is taken into the parent's space,
// so rotated or scaled parents move the rect to the same place.
void MoveTo(RectTransform& rect, glm::vec2 target) {
  // Under a parent scaled by 2, a target 10 to the right in canvas space adds 5 to
  // anchoredPosition.x.
  const glm::vec2 delta = target - CanvasPosition(rect);
  glm::mat2 toParent(1.0f);
  if (const RectTransform* parent = rect.ParentRect()) {
    const glm::mat3 m = parent->CanvasMatrix();
    // Only the two axis columns are taken: delta is a difference of points, so the parent's
    // translation must stay out of it.
    const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    // Such a matrix has no usable inverse, so the rect stays where it is.
    if (std::abs(glm::determinant(linear)) < 1e-12f) return;  // scaled to nothing
    toParent = glm::inverse(linear);
  }
  rect.anchoredPosition += toParent * delta;
}

glm::vec2 LocalPosition(const RectTransform& rect) {
  return glm::vec2(rect.LocalMatrix()[2]);
}

}  // namespace

void RectExtensions::SetPosX(RectTransform& rect, float x) {
  // The present y is passed back in, so the move is purely horizontal on the canvas, though under
  // a rotated parent both anchored components can change.
  MoveTo(rect, {x, CanvasPosition(rect).y});
}
void RectExtensions::SetPosY(RectTransform& rect, float y) {
  MoveTo(rect, {CanvasPosition(rect).x, y});
}
void RectExtensions::SetPosZ(RectTransform& rect, float z) {
  Transform& t = rect.GetTransform();
  glm::vec3 p = t.Position();
  p.z = z;
  t.SetPosition(p);
}

void RectExtensions::SetLocalPosX(RectTransform& rect, float x) {
  // Shifted by the difference, as local and anchored positions may lie apart: with local x 30 and
  // anchored x 10, asking for 50 makes the anchored x 30.
  rect.anchoredPosition.x += x - LocalPosition(rect).x;
}
void RectExtensions::SetLocalPosY(RectTransform& rect, float y) {
  rect.anchoredPosition.y += y - LocalPosition(rect).y;
}
void RectExtensions::SetLocalPosZ(RectTransform& rect, float z) {
  Transform& t = rect.GetTransform();
  glm::vec3 p = t.LocalPosition();
  p.z = z;
  t.SetLocalPosition(p);
}

void RectExtensions::SetAnchorPosX(RectTransform& rect, float x) {
  rect.anchoredPosition.x = x;
}
void RectExtensions::SetAnchorPosY(RectTransform& rect, float y) {
  rect.anchoredPosition.y = y;
}

void RectExtensions::SetSizeX(RectTransform& rect, float x) {
  rect.sizeDelta.x = x;
}
void RectExtensions::SetSizeY(RectTransform& rect, float y) {
  rect.sizeDelta.y = y;
}

}  // namespace tw
