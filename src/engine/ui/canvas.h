#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace tw {

// The root of a screen-space UI, drawn over the 3-D scene. Its layout is authored at a
// reference resolution and scaled to the window by matching its width, its height or a
// blend of both (0 = width, 1 = height, on a logarithmic scale, so a window twice as wide
// and half as tall keeps the scale at 1 with a match of 0.5).
//
// Units: canvas units (y up, origin at the lower left) are what layouts use; screen points
// are window pixels (y down), the same as the input's pointers and Camera's screen points.
// On a high-DPI screen the drawable has more pixels than the window; the canvas draws at
// that finer resolution without changing its layout.
class Canvas : public Component {
 public:
  static constexpr glm::vec2 DEFAULT_REFERENCE_RESOLUTION{1080.0f, 1920.0f};

  glm::vec2 referenceResolution = DEFAULT_REFERENCE_RESOLUTION;
  float matchWidthOrHeight = 0.5f;
  // Higher orders draw later (on top) and take pointers first.
  int sortingOrder = 0;

  static float ComputeScaleFactor(glm::vec2 screenSize, glm::vec2 referenceResolution,
                                  float matchWidthOrHeight);

  // Window pixels per canvas unit.
  float ScaleFactor() const;
  // Drawable pixels per window pixel (2 on a typical high-DPI screen).
  float PixelScale() const;
  // The window, in window pixels.
  glm::vec2 ScreenSize() const;
  // The canvas, in canvas units.
  glm::vec2 Size() const;

  glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const;
  // Same in drawable pixels (y down), for the renderer.
  glm::vec2 CanvasToDrawable(glm::vec2 canvasPoint) const;

  // Canvases with no canvas above them, enabled and active, lowest sorting order first
  // (ties keep the order they were enabled in).
  static std::vector<Canvas*> Roots();
  // The same into `out` (emptied first), so a caller that keeps the buffer allocates nothing.
  static void Roots(std::vector<Canvas*>& out);
  bool IsRoot() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tw
