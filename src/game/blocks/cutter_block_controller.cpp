/*
 * Runs the blade that separates a fused body. Initialize works out two target cells and lowers the
 * blade. On each reaction after gravity, CheckAction first lowers a raised blade, then compares
 * the cube's and its partner's cells with the targets and raises the blade on a match. Raising and
 * lowering each add an undo record that snaps the blade to the opposite pose. The animated and the
 * immediate paths share one tween handle and kill its tween before they pose the blade.
 */
#include "game/blocks/cutter_block_controller.h"

#include <optional>

#include "common/services/audio/se_manager.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/model/fusion_model.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/state/undo_manager.h"
#include "game/turn/player_fusioner.h"

namespace tw {

namespace {

SceneObject* ObjectOf(Transform* t) {
  return t ? &t->Object() : nullptr;
}

}  // namespace

// The parts are held as references to their objects, and the transforms are looked up again on
// each use, so a destroyed part reads as null.
CutterBlockController::CutterBlockController(Transform* cutter, Transform* cutterMain)
    : cutter(ObjectOf(cutter)), cutterMain(ObjectOf(cutterMain)) {}

Transform* CutterBlockController::Cutter() const {
  SceneObject* o = cutter.Get();
  return o ? &o->GetTransform() : nullptr;
}

Transform* CutterBlockController::CutterMain() const {
  SceneObject* o = cutterMain.Get();
  return o ? &o->GetTransform() : nullptr;
}

void CutterBlockController::Initialize(GridPos pos) {
  StageBlockController::Initialize(pos);
  if (Transform* marker = Cutter()) {
    targetPosPair = ComputeCutterTargetPosPair(pos, GetTransform(), *marker);
  } else {
    // Without its marker the cutter watches its own cell, which no cube can enter: it
    // never cuts and never keeps a pair apart.
    Log::Error("cutterが見つかりません: " + Object().Name());
    targetPosPair = {pos, pos};
  }
  CutterDownImmediate();
}

Routine CutterBlockController::CheckAction(CustomActionTiming timing, GridPos) {
  if (timing != CustomActionTiming::OnFusionedAfterGravity) co_return;
  // Waits until the blade is down before testing, so a body still over both targets makes it go
  // down and up again in the same reaction.
  if (isCutterUp) co_await CutterDown();

  const PlayerModel* player = ModelProvider::PlayerModel();
  if (!player) co_return;
  OptionalGridPos partner = player->FusionedPlayerPos();
  if (!partner) {
    // Unfused, the partner is the fusion block where it stands in the grid.
    const FusionModel* fusion = ModelProvider::FusionModel();
    if (fusion && fusion->OtherFusionableBlock()) partner = fusion->OtherFusionBlockPos();
  }
  if (IsCutter(player->OriginalPlayerPos(), partner)) co_await CutterUp();
}

bool CutterBlockController::IsCutter(GridPos originPlayerPos,
                                     OptionalGridPos fusionedPlayerPos) const {
  // Order does not matter: targets (2,1,3) and (3,1,3) match a cube at (3,1,3) with its partner at
  // (2,1,3). With two different targets and no partner, one target stays uncovered and the result
  // is false.
  for (const GridPos& target : targetPosPair) {
    if (target != originPlayerPos && (!fusionedPlayerPos || target != *fusionedPlayerPos)) {
      return false;
    }
  }
  return true;
}

Routine CutterBlockController::CutterUp() {
  const PlayerModel* player = ModelProvider::PlayerModel();
  BlockBaseController* cube = player ? player->OriginalPlayer() : nullptr;
  PlayerFusioner* fusioner = cube ? cube->Object().GetComponentInParent<PlayerFusioner>() : nullptr;

  // Set before the first wait, so the flag tells which pose the blade is heading for, not that it
  // has arrived.
  isCutterUp = true;
  if (SEManager* se = SEManager::I()) {
    se->Play(SEClipName::CUTTER_UP, std::nullopt, SEManager::DEFAULT_PRIORITY);
  }
  // The separation shows at once and finishes alongside the blade.
  RoutineHandle separation;
  if (fusioner) {
    separation = StartRoutine(fusioner->UnFusionWithAnim());
  } else {
    Log::Error("PlayerFusionerが見つかりません");
  }
  co_await MoveBlade(CUTTER_ACTIVE_POS_Y, CUTTER_ACTIVE_SCALE_Z);
  // The blade and the separation run side by side; waiting for the second here keeps the turn from
  // going on until both are over.
  co_await separation;

  // The record may outlive this block, so it captures a reference that can turn null instead of
  // `this`. It is added only after both motions have finished.
  const Ref<CutterBlockController> self(this);
  UndoManager::AddRecord([self] {
    if (CutterBlockController* c = self.Get()) c->CutterDownImmediate();
  });
}

Routine CutterBlockController::CutterDown() {
  isCutterUp = false;
  co_await MoveBlade(CUTTER_DEFAULT_POS_Y, CUTTER_DEFAULT_SCALE_Z);
  const Ref<CutterBlockController> self(this);
  // Undoing the lowering restores only the blade's pose and flag; it does not run the separation
  // again.
  UndoManager::AddRecord([self] {
    if (CutterBlockController* c = self.Get()) c->CutterUpImmediate();
  });
}

void CutterBlockController::CutterUpImmediate() {
  isCutterUp = true;
  SetBlade(CUTTER_ACTIVE_POS_Y, CUTTER_ACTIVE_SCALE_Z);
}

void CutterBlockController::CutterDownImmediate() {
  isCutterUp = false;
  SetBlade(CUTTER_DEFAULT_POS_Y, CUTTER_DEFAULT_SCALE_Z);
}

Routine CutterBlockController::MoveBlade(float posY, float scaleZ) {
  bladeTween.Kill();
  Transform* blade = CutterMain();
  if (!Require(blade, "cutterMainが見つかりません: ", Object().Name())) co_return;
  const Ref<SceneObject> bladeObject(&blade->Object());
  // Both lambdas look the blade up on every call, since it can vanish while the tween runs; the
  // getter then gives 0 and the setter does nothing.
  auto getScaleZ = [bladeObject] {
    SceneObject* o = bladeObject.Get();
    return o ? o->GetTransform().LocalScale().z : 0.0f;
  };
  auto setScaleZ = [bladeObject](float z) {
    if (SceneObject* o = bladeObject.Get()) {
      // The scale is read afresh and only z replaced, which leaves x and y as they are.
      glm::vec3 s = o->GetTransform().LocalScale();
      s.z = z;
      o->GetTransform().SetLocalScale(s);
    }
  };
  Sequence sequence = Sequence::Create();
  // Join starts the stretch together with the rise, so the whole motion takes 0.18 s, not 0.36 s.
  sequence.Append(Tweens::LocalMoveY(*blade, posY, CUTTER_MOVE_DURATION))
      .Join(Tweens::To(getScaleZ, setScaleZ, scaleZ, CUTTER_MOVE_DURATION));
  bladeTween = sequence.Handle();
  bladeTween.SetLink(*this);
  // Waits on a local copy, because another move can replace the member while this routine is
  // suspended.
  const TweenHandle tween = bladeTween;
  co_await tween.WaitForCompletion();
}

void CutterBlockController::SetBlade(float posY, float scaleZ) {
  // A blade still moving from an earlier turn or stage must not carry on afterwards.
  bladeTween.Kill();
  Transform* blade = CutterMain();
  // No error here, as Initialize also comes this way for a cutter without a blade.
  if (!blade) return;
  glm::vec3 p = blade->LocalPosition();
  p.y = posY;
  blade->SetLocalPosition(p);
  glm::vec3 s = blade->LocalScale();
  s.z = scaleZ;
  blade->SetLocalScale(s);
}

}  // namespace tw
