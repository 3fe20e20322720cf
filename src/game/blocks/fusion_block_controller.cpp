/*
 * Joins a stage block to the player cube and parts them again by changing the block's parent, and
 * also moves, hides and revives it. Initialize records the current parent as home, Fusion hangs
 * the block under the cube's parent and UnFusion sends it home. The isFusioned flag makes a
 * repeated call of either do nothing, and it decides whether a revival shows the edge.
 */
#include "game/blocks/fusion_block_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/player/player_block_controller.h"

namespace tw {

FusionBlockController::FusionBlockController(RendererSwitch* meshRenderer, SceneObject* fusionEdge,
                                             SceneObject* killEffect)
    : meshRenderer(meshRenderer), fusionEdge(fusionEdge), killEffect(killEffect) {}

void FusionBlockController::Awake() {
  StageBlockController::Awake();
  isFusioned = false;
}

Transform* FusionBlockController::OriginalParent() const {
  SceneObject* parent = originalParent.Get();
  return parent ? &parent->GetTransform() : nullptr;
}

void FusionBlockController::Initialize(GridPos pos) {
  StageBlockController::Initialize(pos);
  isFusioned = false;
  Transform& t = GetTransform();
  // Home is whatever parent the block has at this moment, so it must already hang in its place in
  // the stage. With no parent the reference stays empty, and UnFusion then passes null as the
  // parent.
  originalParent = Ref<SceneObject>(t.Parent() ? &t.Parent()->Object() : nullptr);
  // A pulse or a move cut short by the end of the last stage must not carry on here.
  Engine::I().GetTweens().KillTweensOf(Object());
  t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(glm::vec3(1.0f));
  // Runs after isFusioned is cleared, so the edge left over from an earlier fusion is switched off
  // as well.
  UnKill();
}

void FusionBlockController::Fusion(GridPos direction) {
  if (isFusioned) return;
  isFusioned = true;
  const PlayerModel* model = ModelProvider::PlayerModel();
  const BlockBaseController* player = model ? model->OriginalPlayer() : nullptr;
  if (player) {
    // Hung beside the cube, so whatever turns or moves the body's parent takes it along.
    GetTransform().SetParent(player->GetTransform().Parent(), true);
  } else {
    Log::Error("合体するプレイヤーが見つかりません");
  }
  PlayerBlockController::ShowEdge(GetTransform(), fusionEdge.Get(), direction);
}

void FusionBlockController::UnFusion() {
  if (!isFusioned) return;
  isFusioned = false;
  GetTransform().SetParent(OriginalParent(), true);
  if (SceneObject* edge = fusionEdge.Get()) edge->SetActive(false);
}

Routine FusionBlockController::Move(GridPos vec, float duration) {
  // SetRelative makes the end value an offset: from (2,0,3), a `vec` of (1,0,0) ends at (3,0,3).
  TweenHandle tween =
      Tweens::Move(GetTransform(), glm::vec3(vec), duration).SetRelative().SetLink(*this);
  co_await tween.WaitForCompletion();
}

void FusionBlockController::MoveImmediate(GridPos vec) {
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + glm::vec3(vec));
}

Routine FusionBlockController::MoveTo(GridPos pos, float duration) {
  // Cell coordinates serve directly as world coordinates, one unit per cell.
  TweenHandle tween = Tweens::Move(GetTransform(), glm::vec3(pos), duration).SetLink(*this);
  co_await tween.WaitForCompletion();
}

void FusionBlockController::MoveImmediateTo(GridPos pos) {
  GetTransform().SetPosition(glm::vec3(pos));
}

void FusionBlockController::Kill() {
  // Only the parts are switched, not the block's own object, so UnKill can reverse this part by
  // part.
  if (RendererSwitch* r = meshRenderer.Get()) r->Object().SetActive(false);
  if (SceneObject* edge = fusionEdge.Get()) edge->SetActive(false);
  if (SceneObject* effect = killEffect.Get()) effect->SetActive(true);
}

void FusionBlockController::UnKill() {
  if (RendererSwitch* r = meshRenderer.Get()) r->Object().SetActive(true);
  if (SceneObject* edge = fusionEdge.Get()) edge->SetActive(isFusioned);
  if (SceneObject* effect = killEffect.Get()) effect->SetActive(false);
}

}  // namespace tw
