/*
 * Looks through the pointers on each update and builds one effect from the selected template at
 * the first press it finds. The slider and dropdown callbacks store their values, which Spawn
 * reads, so a change shows from the next effect on. Each press builds a new object, and mParticle
 * refers to the latest one alone.
 */
#include "common/kit/screens/click_effect.h"

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"

namespace tw {

ClickEffect::ClickEffect(Parts parts)
    : mEffectPrefab(std::move(parts.mEffectPrefab)),
      mTextSize(parts.mTextSize),
      mTextLifeTime(parts.mTextLifeTime) {}

void ClickEffect::Update() {
  for (const PointerState& pointer : Engine::I().GetInput().Pointers()) {
    if (pointer.wentDown) {
      Spawn(pointer.position);
      // Only the primary pointer makes an effect.
      return;
    }
  }
}

void ClickEffect::Spawn(glm::vec2 screen) {
  Camera* camera = Camera::Main();
  if (!camera) return;
  // OnDwopDownChange stores any index it is given, so the range and an empty template are tested
  // here: with two templates, index 2 logs an error and makes nothing.
  if (mSelectNum < 0 || mSelectNum >= static_cast<int>(mEffectPrefab.size()) ||
      !mEffectPrefab[static_cast<size_t>(mSelectNum)]) {
    Log::Error(fmt::format("mEffectPrefabがありません: {}", mSelectNum));
    return;
  }
  // The camera's forward vector is added to the screen point as it is: its z makes the
  // depth about one unit in front of the camera.
  const glm::vec3 point = glm::vec3(screen, 0.0f) + camera->Forward();
  SceneObject& effect = mEffectPrefab[static_cast<size_t>(mSelectNum)]();
  Transform& t = effect.GetTransform();
  t.SetPosition(camera->ScreenToWorldPoint(point));
  // The w part comes first, so this is the identity rotation.
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(mSizeRate));
  // An effect without a ParticleSystem on its root still appears, but mLifeTime has no influence
  // on it.
  if (auto* particles = effect.GetComponent<ParticleSystem>())
    particles->settings.lifetime = mLifeTime;
  mParticle = &effect;
}

void ClickEffect::OnSliderSizeChange(float value) {
  mSizeRate = value;
  if (Text* label = mTextSize.Get()) label->SetText(fmt::format("サイズ:{}", value));
}

void ClickEffect::OnSliderLifeTimeChange(float value) {
  mLifeTime = value;
  if (Text* label = mTextLifeTime.Get()) label->SetText(fmt::format("生存時間:{}", value));
}

void ClickEffect::OnDwopDownChange(int index) {
  mSelectNum = index;
}

}  // namespace tw
