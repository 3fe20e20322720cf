#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace tw {

class MeshRenderer;

// On a stage block that may hide the player: fades every mesh of the block to a see-through
// alpha and back, remembering each mesh's own alpha.
class SeeThroughFader : public Component {
 public:
  static constexpr float SEE_THROUGH_ALPHA = 0.25f;
  static constexpr double FADE_DURATION = 0.15;

  // The fader of `object`, added on first use.
  static SeeThroughFader& Of(SceneObject& object);

  void SetSeeThrough(bool value);
  // Back to solid at once (a new stage).
  void ResetImmediate();
  bool IsSeeThrough() const { return seeThrough; }

 private:
  void Apply(float amount);

  struct Part {
    Ref<MeshRenderer> renderer;
    float alpha = 1.0f;
  };
  std::vector<Part> parts;
  float amount = 0.0f;  // 0 solid, 1 fully see-through
  bool seeThrough = false;
  TweenHandle tween;
};

}  // namespace tw
