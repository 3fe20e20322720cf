#pragma once

#include <vector>

#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/blocks/block_prefab_data_holder.h"
#include "game/blocks/stage_block_controller.h"
#include "game/model/i_custom_action_block.h"

namespace tw {

class SceneObject;
class Transform;

// Ends a stage: when the fused body stands upright with its lower cube on the goal, the
// game is cleared. The goal then plays its part of the clear, spawns a burst and a bell
// ring, briefly slows the whole game down and declares the stage cleared.
class GoalBlockController final : public StageBlockController, public ICustomActionBlock {
 public:
  // The authored scales that a clear changes and Initialize restores.
  static constexpr glm::vec3 GOAL_BLOCK_SCALE{49.0f, 49.0f, 50.0f};
  static constexpr glm::vec3 GOAL_BLOCK_CLEARED_SCALE{0.0f, 0.0f, 50.0f};
  static constexpr glm::vec3 CENTER_SCALE{0.4f, 0.4f, 1.0f};
  static constexpr glm::vec3 CENTER_CLEARED_SCALE{1.0f, 1.0f, 1.0f};
  // From the clear to the finale.
  static constexpr double CLEAR_SEQUENCE_DURATION = 1.1;
  static constexpr float SLOW_TIME_SCALE = 0.1f;

  // `goalBlock` is flattened and `center` grows when the stage is cleared; the two templates
  // are instantiated under the goal at the finale (either may be empty).
  GoalBlockController(Transform* goalBlock, Transform* center, Prefab particlePrefab,
                      Prefab bellEffectPrefab);

  // Renderers off, the parts back at their authored scales, and a burst or bell still
  // playing from an earlier clear removed.
  void Initialize(GridPos pos) override;
  // Clears the stage when the body stands on the goal; never waits.
  Routine CheckAction(CustomActionTiming timing, GridPos direction) override;

  Transform* GoalBlock() const;
  Transform* Center() const;
  const TweenHandle& ClearSequence() const { return clearSequence; }
  // The slow-motion of the last finale (unscaled, bound to nothing).
  static const TweenHandle& TimeScaleSequence();

 protected:
  // Any load abandons a clear still running: a goal left in the pool must not declare the
  // next stage cleared.
  void Awake() override;

 private:
  bool IsClear(GridPos originPlayerPos, OptionalGridPos fusionedPlayerPos) const;
  void OnClear();
  void PlayFinale();
  void Spawn(const Prefab& prefab, const glm::vec3& position);

  Ref<SceneObject> goalBlock;
  Ref<SceneObject> center;
  Prefab particlePrefab;
  Prefab bellEffectPrefab;
  TweenHandle clearSequence;
  // What the last finale spawned, removed when the goal is reused.
  std::vector<Ref<SceneObject>> spawned;
};

}  // namespace tw
