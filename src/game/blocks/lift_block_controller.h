#pragma once

#include <functional>

#include "engine/scene/ref.h"
#include "game/blocks/lifted_block_controller.h"
#include "game/blocks/stage_block_controller.h"
#include "game/model/i_custom_action_block.h"

namespace tw {

// Raises the player body by one cell, once: when a body cube rests in the cell above the
// lift and nothing stands above the body, its platform rises into that cell carrying the
// body, and stays there as a block of the stage.
class LiftBlockController final : public StageBlockController, public ICustomActionBlock {
 public:
  static constexpr double LIFT_DURATION = 0.4;

  // `liftedBlock` is the platform, a child of the lift at its pivot.
  explicit LiftBlockController(LiftedBlockController* liftedBlock);

  // Renderers off, the platform back in the lift's cell.
  void Initialize(GridPos pos) override;
  // The stage block's rise-in, then the platform's light comes on.
  void Show(float delay, std::function<void()> onComplete) override;
  Routine CheckAction(CustomActionTiming timing, GridPos direction) override;

  LiftedBlockController* LiftedBlock() const { return liftedBlock.Get(); }

 private:
  bool IsLift(CustomActionTiming timing) const;
  bool CanLift() const;
  void Lift();
  Routine PlayLiftAnim();
  void ShowCarriedCubesWhereTheyAre();
  // The cell the platform rises into; nothing without a stage model.
  std::optional<GridPos> LiftableCell() const;

  Ref<LiftedBlockController> liftedBlock;
  // The partner the running lift started to carry; null without one.
  Ref<BlockBaseController> carriedPartner;
};

}  // namespace tw
