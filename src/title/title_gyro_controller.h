#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class Gyroscope;
class SceneObject;
class Transform;

// Sways the title's camera gently: every frame its rotation goes 1% of the way toward the
// device's attitude. Without a gyroscope (desktop) the attitude is a small tilt that follows
// the pointer's offset from the window's centre.
class TitleGyroController : public Component {
 public:
  static constexpr float FOLLOW_RATE = 0.01f;
  // The pointer at a window edge tilts the view this far, in degrees.
  static constexpr float POINTER_TILT = 4.0f;

  explicit TitleGyroController(Transform* cameraTransform);

  // The tilt for a pointer at `pointer` in a window of `window` pixels (y down): right and
  // down of the centre turn the view right and down, clamped at the edges.
  static glm::quat PointerTilt(glm::vec2 pointer, glm::vec2 window);
  bool UsesGyroscope() const { return gyroscope != nullptr; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  glm::quat Attitude() const;

  Ref<SceneObject> cameraObject;
  glm::quat rest{1, 0, 0, 0};
  Gyroscope* gyroscope = nullptr;
};

}  // namespace tw
