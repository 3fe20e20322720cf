/*
 * Fuses and parts the player's body, changing the look first, waiting for a pulse, then changing
 * the model. After each half it records the opposite half, and since undo runs newest first, the
 * model goes back before the look does. The static halves fetch the models anew on each call, so
 * the records capture nothing and work on whatever models are current when they run. Both public
 * routines must be awaited to the end for the model to follow the look.
 */
#include "game/turn/player_fusioner.h"

#include <optional>

#include "common/services/audio/se_manager.h"
#include "engine/core/block_pool.h"
#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "game/model/fusion_model.h"
#include "game/model/i_fusionable.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

void PlaySE(SEClipName clip) {
  if (SEManager* se = SEManager::I()) se->Play(clip, std::nullopt, SEManager::DEFAULT_PRIORITY);
}

// Out to `scale` and back to 1, replacing whatever the object was doing.
TweenHandle Pulse(Transform& t, float scale) {
  // Two scale tweens on one object would fight, and a killed one could leave the scale off 1; the
  // new sequence ends at exactly 1.
  Engine::I().GetTweens().KillTweensOf(t.Object());
  Sequence s = Sequence::Create();
  // 0.05 s out and 0.15 s back make a pulse of 0.2 s.
  s.Append(Tweens::Scale(t, scale, PlayerFusioner::PULSE_OUT_DURATION))
      .Append(Tweens::Scale(t, 1.0f, PlayerFusioner::PULSE_BACK_DURATION));
  TweenHandle handle = s.Handle();
  handle.SetLink(t.Object());
  return handle;
}

// The tweens already run side by side, so awaiting them one after another takes only as long as
// the longest. The list is taken by value so that it lives in the routine across the waits.
Routine WaitAllTweens(PoolVector<TweenHandle> tweens) {
  for (const TweenHandle& t : tweens) {
    const TweenHandle tween = t;
    co_await tween.WaitForCompletion();
  }
}

}  // namespace

Routine PlayerFusioner::ExecuteFusionProcess(bool isSecondCheck) {
  const FusionModel* rule = ModelProvider::FusionModel();
  // Leaving here, before the first record, keeps a refused fusion out of the turn's undo step.
  if (!rule || !rule->CanFusion(isSecondCheck)) co_return;
  PlayFusion();
  UndoManager::AddRecord([] { PlayUnFusion(); });
  co_await PlayFusionAnim();
  UpdateFusionModel();
  UndoManager::AddRecord([] { UpdateUnFusionModel(); });
}

Routine PlayerFusioner::UnFusionWithAnim() {
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (isSeparating || !player || !player->IsFusioned()) co_return;
  // Set before the wait: the model is parted only after the pulse, so until then this flag is what
  // turns a second call away.
  isSeparating = true;
  // Cleared also when the routine is dropped with its turn.
  struct Clear {
    // A reference to the member, so the destructor resets the component's flag on every way out of
    // the routine.
    bool& flag;
    ~Clear() { flag = false; }
  } clear{isSeparating};
  PlayUnFusion();
  UndoManager::AddRecord([] { PlayFusion(); });
  co_await PlayUnFusionAnim();
  UpdateUnFusionModel();
  UndoManager::AddRecord([] { UpdateFusionModel(); });
}

void PlayerFusioner::PlayFusion() {
  const FusionModel* model = ModelProvider::FusionModel();
  if (!model) return;
  const GridPos d = model->GetFusionDirectionFromPlayer();
  // A zero direction means there is no neighbour to join, so neither side changes its look.
  if (d == GridPos(0)) return;
  // Each side gets the direction towards the other: with d = (1, 0, 0) the player gets (1, 0, 0)
  // and the partner (-1, 0, 0).
  if (IFusionable* other = model->OtherFusionable()) other->Fusion(-d);
  if (IFusionable* player = model->PlayerFusionable()) player->Fusion(d);
}

void PlayerFusioner::UpdateFusionModel() {
  if (FusionModel* model = ModelProvider::FusionModel()) model->Fusion();
}

void PlayerFusioner::PlayUnFusion() {
  const FusionModel* model = ModelProvider::FusionModel();
  if (!model) return;
  if (IFusionable* player = model->PlayerFusionable()) player->UnFusion();
  if (IFusionable* other = model->OtherFusionable()) other->UnFusion();
}

void PlayerFusioner::UpdateUnFusionModel() {
  if (FusionModel* model = ModelProvider::FusionModel()) model->UnFusion();
}

Routine PlayerFusioner::PlayFusionAnim() {
  PlaySE(SEClipName::FUSION);
  PoolVector<TweenHandle> pulses;
  // A copy: nothing may re-parent while we walk, but the list is cheap to take.
  const auto& own = GetTransform().Children();
  const PoolVector<Transform*> children(own.begin(), own.end());
  for (Transform* child : children) pulses.push_back(Pulse(*child, PULSE_SCALE));
  co_await WaitAllTweens(std::move(pulses));
}

Routine PlayerFusioner::PlayUnFusionAnim() {
  PlaySE(SEClipName::UNFUSION);
  PoolVector<TweenHandle> pulses;
  if (const PlayerModel* player = ModelProvider::PlayerModel()) {
    // The two cubes are taken from the model, which still holds both because it is updated only
    // after this pulse.
    for (BlockBaseController* cube : {player->OriginalPlayer(), player->FusionedPlayer()}) {
      if (cube) pulses.push_back(Pulse(cube->GetTransform(), UNFUSION_PULSE_SCALE));
    }
  }
  co_await WaitAllTweens(std::move(pulses));
}

}  // namespace tw
