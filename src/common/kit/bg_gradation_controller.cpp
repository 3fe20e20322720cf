#include "common/kit/bg_gradation_controller.h"

#include <algorithm>
#include <memory>

#include "engine/render/camera.h"
#include "engine/tween/tweens.h"

namespace tw {

BgGradationController::BgGradationController(Camera* camera) : camera(camera) {}

Camera* BgGradationController::Target() const {
  if (Camera* c = camera.Get()) return c;
  return Camera::Main();
}

glm::vec4 BgGradationController::Color1() const {
  const Camera* c = Target();
  return c ? c->backgroundBottom : glm::vec4(0.0f);
}

glm::vec4 BgGradationController::Color2() const {
  const Camera* c = Target();
  return c ? c->backgroundTop : glm::vec4(0.0f);
}

void BgGradationController::SetColors(glm::vec4 color1, glm::vec4 color2) {
  if (Camera* c = Target()) {
    c->backgroundBottom = color1;
    c->backgroundTop = color2;
  }
}

void BgGradationController::SetGradation(glm::vec4 bottom, glm::vec4 top, bool isFade) {
  const glm::vec4 from1 = Color1();
  const glm::vec4 from2 = Color2();
  const glm::vec4 to1 = bottom;
  const glm::vec4 to2 = top;
  // The blend starts from the colours as they are now, so stopping an older blend only
  // keeps it from overwriting this one (an instant set would otherwise lose to it).
  tweener.Kill();
  auto t = std::make_shared<float>(0.0f);
  tweener = Tweens::To([t] { return *t; },
                       [this, t, from1, from2, to1, to2](float value) {
                         *t = value;
                         const float k = std::clamp(value, 0.0f, 1.0f);
                         SetColors(from1 + (to1 - from1) * k, from2 + (to2 - from2) * k);
                       },
                       1.0f, isFade ? FADE_DURATION : 0.0)
                .SetLink(*this);
}

}  // namespace tw
