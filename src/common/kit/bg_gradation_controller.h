#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class Camera;

// Blends the background gradient of a camera to new colours. The renderer draws the
// background from the camera: Color1 is the bottom colour, Color2 the top colour.
class BgGradationController : public Component {
 public:
  static constexpr double FADE_DURATION = 1.0;

  // The camera whose background is the gradient; without one, the main camera.
  explicit BgGradationController(Camera* camera = nullptr);

  // Blends from the current colours to `bottom` and `top` over FADE_DURATION, or sets them at
  // the next tween update when `isFade` is false.
  void SetGradation(glm::vec4 bottom, glm::vec4 top, bool isFade);

  glm::vec4 Color1() const;
  glm::vec4 Color2() const;
  const TweenHandle& Tweener() const { return tweener; }

 private:
  Camera* Target() const;
  void SetColors(glm::vec4 color1, glm::vec4 color2);

  Ref<Camera> camera;
  TweenHandle tweener;
};

}  // namespace tw
