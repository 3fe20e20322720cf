/*
 * Detects a finished stage and plays its ending. After gravity, CheckAction tests the body against
 * the cell above the goal; on a match OnClear notifies the game state and starts a sequence on the
 * goal's parts, which ends in PlayFinale. The finale spawns the effects, plays a sound, starts the
 * slow-motion and reports the stage as cleared. Loading or reusing the goal kills the pending
 * sequence, but not the slow-motion, which has its own static handle.
 */
#include "game/blocks/goal_block_controller.h"

#include <optional>

#include "common/services/audio/se_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/model/model_provider.h"
#include "game/model/player_model.h"
#include "game/model/stage_model.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

SceneObject* ObjectOf(Transform* t) {
  return t ? &t->Object() : nullptr;
}

Transform* TransformOf(const Ref<SceneObject>& o) {
  SceneObject* object = o.Get();
  return object ? &object->GetTransform() : nullptr;
}

// One handle shared by all goals, because the time scale it drives belongs to the whole engine: a
// new finale can stop the slow-motion an earlier goal began.
TweenHandle& StoredTimeScaleSequence() {
  static TweenHandle handle;
  return handle;
}

TweenHandle TimeScaleTo(float end, double duration) {
  return Tweens::To([] { return static_cast<float>(Engine::I().GetTime().TimeScale()); },
                    [](float v) { Engine::I().GetTime().SetTimeScale(v); }, end, duration);
}

}  // namespace

GoalBlockController::GoalBlockController(Transform* goalBlock, Transform* center,
                                         Prefab particlePrefab, Prefab bellEffectPrefab)
    : goalBlock(ObjectOf(goalBlock)),
      center(ObjectOf(center)),
      particlePrefab(std::move(particlePrefab)),
      bellEffectPrefab(std::move(bellEffectPrefab)) {}

Transform* GoalBlockController::GoalBlock() const {
  return TransformOf(goalBlock);
}

Transform* GoalBlockController::Center() const {
  return TransformOf(center);
}

const TweenHandle& GoalBlockController::TimeScaleSequence() {
  return StoredTimeScaleSequence();
}

void GoalBlockController::Awake() {
  StageBlockController::Awake();
  // The handler captures `this`, so the subscription is tied to this component.
  GameStateHandler::OnLoadEvent().Subscribe([this] { clearSequence.Kill(); }).AddTo(*this);
}

void GoalBlockController::Initialize(GridPos pos) {
  StageBlockController::Initialize(pos);
  // A clear cut short by leaving the stage must not go on shrinking the reused goal.
  clearSequence.Kill();
  if (Transform* g = GoalBlock()) g->SetLocalScale(GOAL_BLOCK_SCALE);
  if (Transform* c = Center()) c->SetLocalScale(CENTER_SCALE);
  for (const Ref<SceneObject>& o : spawned) {
    // An effect that has already removed itself reads as null and is skipped.
    if (SceneObject* object = o.Get()) object->Destroy();
  }
  spawned.clear();
}

Routine GoalBlockController::CheckAction(CustomActionTiming timing, GridPos) {
  if (timing != CustomActionTiming::OnFusionedAfterGravity) co_return;
  const PlayerModel* player = ModelProvider::PlayerModel();
  if (player && IsClear(player->OriginalPlayerPos(), player->FusionedPlayerPos())) OnClear();
}

bool GoalBlockController::IsClear(GridPos origin, OptionalGridPos fused) const {
  if (!fused) return false;
  const StageModel* stage = ModelProvider::StageModel();
  if (!stage) return false;
  const GridPos goalUp = stage->GetPos(this) + GridPos(0, 1, 0);
  // For a goal at (2,0,3) the cell above is (2,1,3). Cubes at (2,1,3) and (2,2,3) clear the stage
  // in either order; (2,1,3) with (3,1,3) lies flat and fails on x. For the second cube only x and
  // z are compared.
  if (origin == goalUp && fused->x == origin.x && fused->z == origin.z) return true;
  return *fused == goalUp && origin.x == goalUp.x && origin.z == goalUp.z;
}

void GoalBlockController::OnClear() {
  GameStateHandler::OnClear();

  clearSequence.Kill();
  // A part missing from the template leaves its time in place, so the finale stays at 1.1 s.
  Sequence sequence = Sequence::Create();
  // The steps add up to 0.8 + 0.08 + 0.1 + 0.12 = 1.1 s. CLEAR_SEQUENCE_DURATION states the same
  // total but is not read here, so change both together.
  sequence.AppendInterval(0.8);
  if (Transform* c = Center()) {
    sequence.Append(Tweens::Scale(*c, CENTER_CLEARED_SCALE, 0.08));
  } else {
    sequence.AppendInterval(0.08);
  }
  sequence.AppendInterval(0.1);
  if (Transform* g = GoalBlock()) {
    sequence.Append(Tweens::Scale(*g, GOAL_BLOCK_CLEARED_SCALE, 0.12));
  } else {
    sequence.AppendInterval(0.12);
  }
  clearSequence = sequence.Handle();
  clearSequence.SetLink(*this).OnComplete([this] { PlayFinale(); });
}

void GoalBlockController::Spawn(const Prefab& prefab, const glm::vec3& position) {
  if (!prefab) return;
  SceneObject& object = prefab();
  Transform& t = object.GetTransform();
  t.SetParent(&GetTransform(), false);
  // World position and rotation are set after parenting, so a turned goal does not tilt or shift
  // the effect.
  t.SetPosition(position);
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  spawned.emplace_back(&object);
}

void GoalBlockController::PlayFinale() {
  const glm::vec3 p = GetTransform().Position() + glm::vec3(0.0f, 0.5f, 0.0f);
  Spawn(particlePrefab, p);
  Spawn(bellEffectPrefab, p);
  if (SEManager* se = SEManager::I()) {
    se->Play(SEClipName::GOAL_PLAYER_HIDE, std::nullopt, SEManager::DEFAULT_PRIORITY);
  }

  // Real time, so the slow-motion cannot slow itself down; it always ends at speed 1.
  TweenHandle& slow = StoredTimeScaleSequence();
  // The earlier slow-motion is killed before its handle is replaced; otherwise two tweens would
  // write the time scale at once.
  slow.Kill();
  Sequence sequence = Sequence::Create();
  // Takes 0.05 + 0.4 + 0.3 = 0.75 s in all, down to a speed of 0.1 and back.
  sequence.AppendInterval(0.05)
      .Append(TimeScaleTo(SLOW_TIME_SCALE, 0.4))
      .Append(TimeScaleTo(1.0f, 0.3));
  slow = sequence.Handle();
  slow.SetUnscaled();

  // Reported at once, while the slow-motion is still running.
  GameStateHandler::OnCleared();
}

}  // namespace tw
