/*
 * Drives the player cube's transform, mesh, edge marker and kill effect. Show starts a pop-in
 * whose handle is kept in `sequence`, and the move methods complete it before they touch the
 * position, so two writers never compete for the transform. Visibility has two separate switches:
 * Initialize and Show use the renderer switch, while Kill and UnKill toggle the mesh's object. The
 * fused flag outlives a kill, which lets UnKill bring the edge marker back.
 */
#include "game/player/player_block_controller.h"

#include <optional>

#include "common/kit/transform_extensions.h"
#include "common/services/audio/se_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/player/player_manager.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

void PlaySE(SEClipName clip) {
  if (SEManager* se = SEManager::I()) se->Play(clip, std::nullopt, SEManager::DEFAULT_PRIORITY);
}

}  // namespace

PlayerBlockController::PlayerBlockController(RendererSwitch* meshRenderer, SceneObject* fusionEdge,
                                             SceneObject* killEffect)
    : meshRenderer(meshRenderer), fusionEdge(fusionEdge), killEffect(killEffect) {}

void PlayerBlockController::Awake() {
  if (RendererSwitch* r = meshRenderer.Get()) r->SetOn(false);
  GameStateHandler::OnClearEvent()
      .Subscribe([this] {
        // The clear animation works on the settled cube.
        CompleteShowSequence();
        if (PlayerManager* m = Manager()) m->OnClear();
      })
      .AddTo(*this);
}

// Looked up among the parents on first need and kept. While the reference is empty, the next call
// searches again, so the result can still be null and callers must check it.
PlayerManager* PlayerBlockController::Manager() {
  if (!manager) manager = Ref<PlayerManager>(Object().GetComponentInParent<PlayerManager>());
  return manager.Get();
}

// Completing, rather than killing, puts the cube at its end pose and runs the completion callback,
// so a move during the pop-in also triggers the hand-over given to Show.
void PlayerBlockController::CompleteShowSequence() {
  if (sequence.IsActive()) sequence.Complete();
}

void PlayerBlockController::Initialize(GridPos) {
  // A pop-in cut short by a new stage is settled first, so the reset below has the last word;
  // its hand-over to play belonged to the old stage and must not start the new one.
  if (sequence.IsActive()) {
    sequence.OnComplete(nullptr);
    sequence.Complete();
  }
  // Must be cleared before UnKill, which sets the edge marker's visibility from this flag; the
  // other way round, a marker from the last stage would stay on.
  isFusioned = false;
  if (RendererSwitch* r = meshRenderer.Get()) r->SetOn(false);
  UnKill();
}

void PlayerBlockController::Show(float delay, std::function<void()> onComplete) {
  // An earlier pop-in has to end before the scale and rotation are set, or its end values would
  // overwrite this start pose.
  CompleteShowSequence();
  Transform& t = GetTransform();
  TransformExtensions::SetScale(t, 0.0f);
  TransformExtensions::SetLocalRotY(t, 180.0f);

  // The two appended steps run in turn and the joined tweens start together with the scale tween.
  // With a delay of 0.5 the cube appears at 0.5, is full size and unrotated at 0.62, and lands at
  // 0.74. The hop is relative and plays forth and back, so it leaves the height unchanged.
  Sequence s = Sequence::Create();
  s.AppendInterval(delay)
      .AppendCallback([this] {
        if (RendererSwitch* r = meshRenderer.Get()) r->SetOn(true);
        PlaySE(SEClipName::SHOW_PLAYER);
      })
      .Append(Tweens::Scale(t, 1.0f, SHOW_DURATION).SetEase(Ease::OutBack))
      .Join(Tweens::LocalRotate(t, glm::vec3(0.0f), SHOW_DURATION, RotateMode::FastBeyond360))
      .Join(Tweens::MoveY(t, 1.0f, SHOW_DURATION).SetRelative().SetLoops(2, LoopType::Yoyo));
  sequence = s.Handle();
  sequence.SetLink(*this);
  if (onComplete) sequence.OnComplete(std::move(onComplete));
}

void PlayerBlockController::Hide(float) {}

Routine PlayerBlockController::Move(GridPos vec, float duration) {
  CompleteShowSequence();
  TweenHandle tween =
      Tweens::Move(GetTransform(), glm::vec3(vec), duration).SetRelative().SetLink(*this);
  co_await tween.WaitForCompletion();
}

void PlayerBlockController::MoveImmediate(GridPos vec) {
  CompleteShowSequence();
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + glm::vec3(vec));
}

Routine PlayerBlockController::MoveTo(GridPos pos, float duration) {
  CompleteShowSequence();
  TweenHandle tween = Tweens::Move(GetTransform(), glm::vec3(pos), duration).SetLink(*this);
  co_await tween.WaitForCompletion();
}

void PlayerBlockController::MoveImmediateTo(GridPos pos) {
  CompleteShowSequence();
  GetTransform().SetPosition(glm::vec3(pos));
}

void PlayerBlockController::Fusion(GridPos direction) {
  if (isFusioned) return;
  isFusioned = true;
  ShowEdge(GetTransform(), fusionEdge.Get(), direction);
}

void PlayerBlockController::UnFusion() {
  if (!isFusioned) return;
  isFusioned = false;
  if (SceneObject* edge = fusionEdge.Get()) edge->SetActive(false);
}

// The fused flag is left alone here, and so is the renderer switch, so UnKill can restore the look
// from before the kill.
void PlayerBlockController::Kill() {
  if (RendererSwitch* r = meshRenderer.Get()) r->Object().SetActive(false);
  if (SceneObject* edge = fusionEdge.Get()) edge->SetActive(false);
  if (SceneObject* effect = killEffect.Get()) effect->SetActive(true);
}

void PlayerBlockController::UnKill() {
  if (RendererSwitch* r = meshRenderer.Get()) r->Object().SetActive(true);
  if (SceneObject* edge = fusionEdge.Get()) edge->SetActive(isFusioned);
  if (SceneObject* effect = killEffect.Get()) effect->SetActive(false);
}

void PlayerBlockController::ShowEdge(const Transform& cube, SceneObject* edge, GridPos direction) {
  if (!edge) return;
  const glm::vec3 d(direction);
  Transform& t = edge->GetTransform();
  // World position and angles are written, so the cube's own rotation after a tip does not matter.
  // For direction (1, 0, 0) the edge sits 0.367 along x with angles (90, 90, 0); for (0, 0, -1) it
  // sits 0.367 back along z with angles (0, 90, -90).
  t.SetPosition(cube.Position() + FUSION_EDGE_OFFSET * d);
  t.SetEulerAngles(90.0f * (d + glm::vec3(0.0f, 1.0f, 0.0f)));
  edge->SetActive(true);
}

}  // namespace tw
