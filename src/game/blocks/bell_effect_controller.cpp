/*
 * Scales its object from 0 to 8 in 0.4 s and on to 20 in another 1.0 s, then destroys the object
 * when the sequence completes.
 */
#include "game/blocks/bell_effect_controller.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace tw {

void BellEffectController::Awake() {
  Transform& t = GetTransform();
  t.SetLocalScale(glm::vec3(0.0f));
  ::tw::Sequence s = ::tw::Sequence::Create();
  s.Append(Tweens::Scale(t, FIRST_SCALE, FIRST_DURATION).SetEase(Ease::OutQuart))
      .Append(Tweens::Scale(t, LAST_SCALE, LAST_DURATION).SetEase(Ease::InQuart));
  sequence = s.Handle();
  sequence.SetLink(*this).OnComplete([this] { Object().Destroy(); });
}

}  // namespace tw
