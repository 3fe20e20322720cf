#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace tw {

class Canvas;

// An axis-aligned rectangle: `min` is its lower left corner (canvas space, y up).
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 Max() const { return min + size; }
  glm::vec2 Center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

// Where a UI element sits inside its parent's rect: anchors (fractions of the parent), a
// pivot (fraction of its own rect), the pivot's offset from the anchors and the size beyond
// the anchors' span. Rotation about the screen normal and scale come from the object's
// Transform (its local z rotation and x/y scale), so transform tweens and Euler angles work
// on UI as on anything else. Canvas space is in canvas units with y up.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Anchors at one point (min = max), keeping the other fields.
  void SetAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
  // Fills the parent with these margins (left, bottom) and (right, top).
  void Stretch(glm::vec2 minMargin = glm::vec2(0.0f), glm::vec2 maxMargin = glm::vec2(0.0f));
  // Sets the size along one axis (0 = x, 1 = y) whatever the anchors span.
  void SetSize(int axis, float size);
  void SetSize(glm::vec2 size);

  // The rect in its own space, relative to the pivot.
  UiRect Rect() const;
  glm::vec2 Size() const { return Rect().size; }
  // The nearest rect above this one (null at the top).
  RectTransform* ParentRect() const;
  // The root canvas this rect is drawn on (null when it is on none).
  Canvas* GetCanvas() const;

  // Own space into the parent's space (pivot position, z rotation, scale).
  glm::mat3 LocalMatrix() const;
  // Own space into canvas space.
  glm::mat3 CanvasMatrix() const;
  // Corners in canvas space: lower left, upper left, upper right, lower right.
  std::array<glm::vec2, 4> CanvasCorners() const;
  // Corners in window pixels (y down), same order; all zero without a canvas.
  std::array<glm::vec2, 4> ScreenCorners() const;
  // The bounding box of the screen corners, in window pixels (min is the upper left).
  UiRect ScreenRect() const;
  // Whether a window point falls inside the (possibly rotated or scaled) rect.
  bool ContainsScreenPoint(glm::vec2 screen) const;
  bool ContainsCanvasPoint(glm::vec2 canvasPoint) const;
  // A window point in this rect's own space (relative to the pivot).
  glm::vec2 ScreenToLocal(glm::vec2 screen) const;

  // The z rotation of the object's transform, in degrees.
  float ZRotation() const;

 protected:
  void Awake() override;
};

}  // namespace tw
