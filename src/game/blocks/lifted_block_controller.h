#pragma once

#include "engine/scene/ref.h"
#include "game/model/block_base_controller.h"
#include "game/model/i_movable_block.h"

namespace tw {

class MeshRenderer;

// The platform of a lift. It waits inside the lift's cell with its light on; once risen it
// is a block of the stage grid (its own block data) and its light is off.
class LiftedBlockController final : public BlockBaseController, public IMovableBlock {
 public:
  // The material float that draws the light.
  static constexpr const char* CIRCLE_RADIUS_PROPERTY = "_CircleRadius";
  static constexpr float LIGHT_ON_RADIUS = 0.2f;

  // `meshRenderer` carries the material with the light.
  explicit LiftedBlockController(MeshRenderer* meshRenderer);

  // Placed at `pos`, the lift's own cell.
  void Initialize(GridPos pos) override;
  // Only switches the light on; `onComplete` is the lift's and is not called here.
  void Show(float delay, std::function<void()> onComplete) override;
  void Hide(float) override {}

  // Also used by the group-select screen.
  void SetLight(bool isOn);
  // On while down: moving down switches it on, anything else off.
  Routine Move(GridPos vec, float duration) override;
  void MoveImmediate(GridPos vec) override;
  // The platform only moves by offsets: both are refused (logged).
  Routine MoveTo(GridPos pos, float duration) override;
  void MoveImmediateTo(GridPos pos) override;

  bool IsLightOn() const;
  MeshRenderer* Renderer() const { return meshRenderer.Get(); }

 private:
  Ref<MeshRenderer> meshRenderer;
};

}  // namespace tw
