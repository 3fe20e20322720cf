#pragma once

#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/blocks/stage_block_controller.h"
#include "game/model/cutter_target_pos_pair.h"
#include "game/model/i_custom_action_block.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class SceneObject;
class Transform;

// Splits a fused body whose two cubes stand in the cell above the cutter and its neighbour
// on the blade's side: the blade shoots up between them. A raised blade goes down again at
// the next turn that reaches the blocks' reactions, before the cutter looks again.
class CutterBlockController final : public StageBlockController,
                                    public ICutterBlock,
                                    public ICustomActionBlock {
 public:
  // The blade's pose, in the template's local units.
  static constexpr float CUTTER_DEFAULT_POS_Y = -1.95f;
  static constexpr float CUTTER_DEFAULT_SCALE_Z = 95.0f;
  static constexpr float CUTTER_ACTIVE_POS_Y = 0.0f;
  static constexpr float CUTTER_ACTIVE_SCALE_Z = 150.0f;
  static constexpr double CUTTER_MOVE_DURATION = 0.18;

  // `cutter` marks the blade's side: half a cell from the block's pivot along one axis.
  // `cutterMain` is the blade that rises (local y) and stretches (local z scale).
  CutterBlockController(Transform* cutter, Transform* cutterMain);

  // Renderers off, target cells from the placed (and turned) block, blade lowered.
  void Initialize(GridPos pos) override;
  const CutterTargetPosPair& TargetPosPair() const override { return targetPosPair; }
  // Lowers a raised blade, then cuts when the fused body covers both target cells.
  Routine CheckAction(CustomActionTiming timing, GridPos direction) override;

  bool IsCutterUp() const { return isCutterUp; }
  Transform* Cutter() const;
  Transform* CutterMain() const;

 private:
  bool IsCutter(GridPos originPlayerPos, OptionalGridPos fusionedPlayerPos) const;
  Routine CutterUp();
  Routine CutterDown();
  void CutterUpImmediate();
  void CutterDownImmediate();
  // Blade to `posY` and `scaleZ` over CUTTER_MOVE_DURATION; finishes with the tween.
  Routine MoveBlade(float posY, float scaleZ);
  void SetBlade(float posY, float scaleZ);

  Ref<SceneObject> cutter;
  Ref<SceneObject> cutterMain;
  bool isCutterUp = false;
  CutterTargetPosPair targetPosPair{};
  TweenHandle bladeTween;
};

}  // namespace tw
