/*
 * Tints a mesh and keeps its object turning with one looping tween, replaced on every Initialize.
 */
#include "game/decorations/object_rotator.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace tw {

void ObjectRotator::Initialize(const StageDecorationParam& param) {
  if (MeshRenderer* renderer = Object().GetComponentInChildren<MeshRenderer>(true)) {
    renderer->GetMaterial().SetColor(param.Color);
  }
  tween.Kill();
  // A Value of 90 adds 90 degrees per one-second loop, each loop going on from the last angle.
  tween =
      Tweens::LocalRotate(GetTransform(), glm::vec3(0.0f, static_cast<float>(param.Value), 0.0f),
                          1.0, RotateMode::FastBeyond360)
          .SetRelative()
          .SetEase(Ease::Linear)
          .SetLoops(-1, LoopType::Incremental)
          .SetLink(*this);
}

}  // namespace tw
