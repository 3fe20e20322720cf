#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace tw {

class SceneObject;
class Text;

// A tap effect: each press of the primary pointer puts a particle effect about one unit in
// front of the main camera, under the pointer. The size, the particles' lifetime and which
// effect is used can be changed while it runs (a small tuning panel: two sliders with
// labels and a dropdown).
class ClickEffect : public Component {
 public:
  // An effect template: builds the effect (its root carries a ParticleSystem) and returns it.
  using EffectPrefab = std::function<SceneObject&()>;

  struct Parts {
    std::vector<EffectPrefab> mEffectPrefab;
    Text* mTextSize = nullptr;
    Text* mTextLifeTime = nullptr;
  };
  explicit ClickEffect(Parts parts);

  // The size slider moved to `value`.
  void OnSliderSizeChange(float value);
  // The lifetime slider moved to `value` seconds.
  void OnSliderLifeTimeChange(float value);
  // The dropdown selected the effect at `index`.
  void OnDwopDownChange(int index);

  float SizeRate() const { return mSizeRate; }
  float LifeTime() const { return mLifeTime; }
  int SelectNum() const { return mSelectNum; }
  // The effect made last, or null.
  SceneObject* LastEffect() const { return mParticle.Get(); }

 protected:
  void Update() override;

 private:
  void Spawn(glm::vec2 screen);

  std::vector<EffectPrefab> mEffectPrefab;
  Ref<Text> mTextSize;
  Ref<Text> mTextLifeTime;
  Ref<SceneObject> mParticle;
  float mSizeRate = 1.0f;
  float mLifeTime = 0.2f;
  int mSelectNum = 0;
};

}  // namespace tw
