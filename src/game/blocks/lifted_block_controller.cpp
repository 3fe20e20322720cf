/*
 * Moves a lift's platform and drives its light, which is a single material float: a radius above
 * zero means on. Both kinds of offset move set the light from the vertical direction before the
 * transform changes, so light and movement cannot be set apart by a caller. Absolute moves leave
 * the platform where it is.
 */
#include "game/blocks/lifted_block_controller.h"

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace tw {

LiftedBlockController::LiftedBlockController(MeshRenderer* meshRenderer)
    : meshRenderer(meshRenderer) {}

void LiftedBlockController::Initialize(GridPos pos) {
  GetTransform().SetPosition(glm::vec3(pos));
}

void LiftedBlockController::Show(float, std::function<void()>) {
  SetLight(true);
}

void LiftedBlockController::SetLight(bool isOn) {
  MeshRenderer* r = meshRenderer.Get();
  if (!Require(r, "meshRendererが見つかりません: ", Object().Name())) return;
  r->GetMaterial().SetFloat(CIRCLE_RADIUS_PROPERTY, isOn ? LIGHT_ON_RADIUS : 0.0f);
}

bool LiftedBlockController::IsLightOn() const {
  MeshRenderer* r = meshRenderer.Get();
  return r && r->GetMaterial().GetFloat(CIRCLE_RADIUS_PROPERTY) > 0.0f;
}

Routine LiftedBlockController::Move(GridPos vec, float duration) {
  // A rise by (0,1,0) turns the light off as the tween starts, not when it ends.
  SetLight(vec.y < 0);
  const TweenHandle tween =
      Tweens::Move(GetTransform(), glm::vec3(vec), duration).SetRelative().SetLink(*this);
  co_await tween.WaitForCompletion();
}

void LiftedBlockController::MoveImmediate(GridPos vec) {
  SetLight(vec.y < 0);
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + glm::vec3(vec));
}

Routine LiftedBlockController::MoveTo(GridPos, float) {
  Log::Error("LiftedBlockはMoveToに対応していません");
  co_return;
}

void LiftedBlockController::MoveImmediateTo(GridPos) {
  Log::Error("LiftedBlockはMoveImmediateToに対応していません");
}

}  // namespace tw
