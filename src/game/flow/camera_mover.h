#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class Camera;
struct StageData;

// On the camera rig: drops the rig onto each stage as it is built, sized to the stage, and
// lifts it away when the stage is left.
class CameraMover : public Component {
 public:
  static constexpr double MOVE_DURATION = 1.0;
  static constexpr double CLEARED_HIDE_DELAY = 0.4;
  static constexpr double HIDE_DURATION = 0.6;
  static constexpr float HIDE_HEIGHT = 40.0f;
  static constexpr float BASE_CAMERA_SIZE = 9.0f;
  static constexpr float MIN_CAMERA_SIZE = 0.01f;
  static constexpr float MOVE_OVERSHOOT = 0.7f;

  // Where the rig settles for a stage: the centre of the authored volume in grid
  // coordinates, shifted by the stage's camera offset and two cells down.
  static glm::vec3 TargetPosition(const StageData& stageData);
  // The orthographic size on the reference portrait screen.
  static float TargetSize(const StageData& stageData);
  // The reference screen's shape (width over height) the stages are framed for.
  static constexpr float REFERENCE_ASPECT = 1080.0f / 1920.0f;
  // What the size is multiplied by on a screen of `aspect`, so the stage fills the same
  // share of the screen's short side as on the reference screen (1 there).
  static float ShapeFactor(float aspect);

  // How a screen with controls around the stage wants it drawn, in place of ShapeFactor:
  // `sizeFactor` multiplies the size, and the picture's centre moves by `shift` (in half
  // screen heights, x right, y up) into the room the controls leave.
  struct Framing {
    float sizeFactor = 1.0f;
    glm::vec2 shift{0.0f};
    bool operator==(const Framing&) const = default;
  };
  void SetFraming(const Framing& value);
  // Back to ShapeFactor's framing.
  void ClearFraming();

  // Frames a stage; `isFlash` makes both tweens instantaneous.
  void InitializeCameraMove(const StageData& stageData, bool isFlash);
  // Lifts the rig away at full speed whatever the time scale.
  void OnHideStage();

  Camera* Cam() const { return cam.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  static float CurrentAspect();
  float SizeFactor() const;
  void ApplySize();

  Ref<Camera> cam;
  // The size the framing tweens; the camera gets it scaled for the screen's shape.
  float baseSize = 0.0f;
  float appliedAspect = 0.0f;
  std::optional<Framing> framing;
  // The camera's place on the rig before any shift.
  glm::vec3 cameraHome{0.0f};
  TweenHandle moveTween;
  TweenHandle sizeTween;
};

}  // namespace tw
