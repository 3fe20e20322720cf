#pragma once

#include "common/kit/renderer_switch.h"
#include "engine/scene/ref.h"
#include "game/blocks/stage_block_controller.h"
#include "game/model/i_fusionable.h"
#include "game/model/i_killable_block.h"
#include "game/model/i_movable_block.h"

namespace tw {

class SceneObject;

// The stage block the player cube fuses with. Unfused it is a cell of the grid; fused it
// hangs next to the player cube, so the body's animations, kills and revivals move it too.
class FusionBlockController : public StageBlockController,
                              public IFusionable,
                              public IMovableBlock,
                              public IKillableBlock {
 public:
  // The template's parts: the visible mesh (its object is what a kill hides), the edge on
  // the face joined to the player cube, and the effect shown while dead. Any may be missing.
  FusionBlockController(RendererSwitch* meshRenderer, SceneObject* fusionEdge,
                        SceneObject* killEffect);

  // Unfused, unrotated, at scale 1, alive, and remembering its current parent as home.
  void Initialize(GridPos pos) override;

  bool CanFusion() const override { return !isFusioned; }
  // Moves under the player cube's parent and shows its edge towards `direction`.
  void Fusion(GridPos direction) override;
  // Back under the parent it had when initialised.
  void UnFusion() override;

  Routine Move(GridPos vec, float duration) override;
  void MoveImmediate(GridPos vec) override;
  Routine MoveTo(GridPos pos, float duration) override;
  void MoveImmediateTo(GridPos pos) override;

  void Kill() override;
  void UnKill() override;

  bool IsFusioned() const { return isFusioned; }
  RendererSwitch* MeshRenderer() const { return meshRenderer.Get(); }
  SceneObject* FusionEdge() const { return fusionEdge.Get(); }
  SceneObject* KillEffect() const { return killEffect.Get(); }
  // Nothing when that parent is gone.
  Transform* OriginalParent() const;

 protected:
  void Awake() override;

 private:
  Ref<RendererSwitch> meshRenderer;
  Ref<SceneObject> fusionEdge;
  Ref<SceneObject> killEffect;
  bool isFusioned = false;
  Ref<SceneObject> originalParent;
};

}  // namespace tw
