#include "game/flow/camera_mover.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"

namespace tw {

void CameraMover::Awake() {
  cam = Object().GetComponentInChildren<Camera>(true);
  if (Camera* c = cam.Get()) {
    baseSize = c->orthographicSize;
    cameraHome = c->GetTransform().LocalPosition();
  }
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this](const StageData& stageData) { InitializeCameraMove(stageData, false); })
      .AddTo(*this);
  GameStateHandler::OnClearedEvent()
      .Subscribe([this] {
        Engine::I()
            .GetReactive()
            .Timer(CLEARED_HIDE_DELAY,
                   [self = Ref<CameraMover>(this)] {
                     if (CameraMover* m = self.Get()) m->OnHideStage();
                   })
            .AddTo(*this);
      })
      .AddTo(*this);
  GameStateHandler::OnEndEvent().Subscribe([this] { OnHideStage(); }).AddTo(*this);
}

glm::vec3 CameraMover::TargetPosition(const StageData& stageData) {
  const float m = static_cast<float>(stageData.GetExpandNum());
  // Integer halves: an odd size centres on a cell, an even one on the cell past the middle.
  const glm::vec3 half(stageData.Size.x / 2, stageData.Size.y / 2, stageData.Size.z / 2);
  return glm::vec3(m) + half + stageData.CameraOffset - glm::vec3(0.0f, 2.0f, 0.0f);
}

float CameraMover::TargetSize(const StageData& stageData) {
  return std::max(stageData.CameraSize + BASE_CAMERA_SIZE, MIN_CAMERA_SIZE);
}

float CameraMover::ShapeFactor(float aspect) {
  if (!(aspect > 0.0f)) return 1.0f;
  // Portrait: the width is the short side; landscape: the height is.
  return aspect < 1.0f ? REFERENCE_ASPECT / aspect : REFERENCE_ASPECT;
}

float CameraMover::CurrentAspect() {
  const glm::ivec2 size = Platform::I().DrawableSize();
  if (size.x <= 0 || size.y <= 0) return REFERENCE_ASPECT;
  return static_cast<float>(size.x) / static_cast<float>(size.y);
}

float CameraMover::SizeFactor() const {
  return framing ? framing->sizeFactor : ShapeFactor(CurrentAspect());
}

void CameraMover::SetFraming(const Framing& value) {
  if (framing == value) return;
  framing = value;
  ApplySize();
}

void CameraMover::ClearFraming() {
  if (!framing) return;
  framing.reset();
  if (Camera* c = cam.Get()) c->GetTransform().SetLocalPosition(cameraHome);
  ApplySize();
}

void CameraMover::ApplySize() {
  appliedAspect = CurrentAspect();
  Camera* c = cam.Get();
  if (!c) return;
  c->orthographicSize = baseSize * SizeFactor();
  if (!framing) return;
  // The shift is in the camera's own plane, so it holds however the rig is turned; moving
  // the camera moves the picture the other way.
  Transform& t = c->GetTransform();
  const glm::quat turn = t.LocalRotation();
  const glm::vec3 offset = turn * glm::vec3(framing->shift, 0.0f) * c->orthographicSize;
  t.SetLocalPosition(cameraHome - offset);
}

void CameraMover::Update() {
  // The window may change shape at any time; a running size tween applies it itself.
  if (CurrentAspect() != appliedAspect) ApplySize();
}

void CameraMover::InitializeCameraMove(const StageData& stageData, bool isFlash) {
  const double d = isFlash ? 0.0 : MOVE_DURATION;
  const glm::vec3 target = TargetPosition(stageData);
  Transform& rig = GetTransform();
  moveTween.Kill();
  sizeTween.Kill();
  rig.SetPosition({target.x, HIDE_HEIGHT, target.z});
  rig.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  moveTween = Tweens::Move(rig, target, d).SetEase(Ease::OutBack, MOVE_OVERSHOOT).SetLink(*this);
  if (Camera* c = cam.Get()) {
    // The tween starts from what the camera shows now, in reference-screen terms.
    baseSize = c->orthographicSize / SizeFactor();
    Ref<CameraMover> self(this);
    sizeTween = Tweens::To([self] { return self ? self->baseSize : 0.0f; },
                           [self](float v) {
                             if (!self) return;
                             self->baseSize = v;
                             self->ApplySize();
                           },
                           TargetSize(stageData), d)
                    .SetLink(*c);
  }
}

void CameraMover::OnHideStage() {
  moveTween.Kill();
  moveTween = Tweens::Move(GetTransform(), {0.0f, HIDE_HEIGHT, 0.0f}, HIDE_DURATION)
                  .SetRelative()
                  .SetEase(Ease::InOutQuart)
                  .SetUnscaled()
                  .SetLink(*this);
}

}  // namespace tw
