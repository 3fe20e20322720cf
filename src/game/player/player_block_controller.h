#pragma once

#include <functional>

#include "common/kit/renderer_switch.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/model/block_base_controller.h"
#include "game/model/i_fusionable.h"
#include "game/model/i_killable_block.h"
#include "game/model/i_movable_block.h"

namespace tw {

class PlayerManager;
class SceneObject;

// The cube the player steers. One object lives for the whole game scene and is reset for
// every stage; it pops into view when the stage has risen and hands over to play.
class PlayerBlockController : public BlockBaseController,
                              public IMovableBlock,
                              public IFusionable,
                              public IKillableBlock {
 public:
  // Length of each pop-in tween; the hop up and down takes twice as long.
  static constexpr double SHOW_DURATION = 0.12;
  // How far from a cube's centre the fusion edge sits, towards the partner.
  static constexpr float FUSION_EDGE_OFFSET = 0.367f;

  // The template's parts: the visible mesh (its object is what a kill hides), the marker on
  // the face joined to the partner, and the effect shown while dead. Any may be missing.
  PlayerBlockController(RendererSwitch* meshRenderer, SceneObject* fusionEdge,
                        SceneObject* killEffect);

  // Unfused, invisible and alive again, whatever the last stage left.
  void Initialize(GridPos pos) override;
  // Scale 0 and turned half round; after `delay` it appears, spins, grows and hops once.
  // `onComplete` (may be empty) runs when the hop has landed, delay + 2 * SHOW_DURATION later.
  void Show(float delay, std::function<void()> onComplete) override;
  void Hide(float delay) override;

  // A still running pop-in is completed first, so a move starts from the settled cube.
  Routine Move(GridPos vec, float duration) override;
  void MoveImmediate(GridPos vec) override;
  Routine MoveTo(GridPos pos, float duration) override;
  void MoveImmediateTo(GridPos pos) override;

  bool CanFusion() const override { return !isFusioned; }
  void Fusion(GridPos direction) override;
  void UnFusion() override;

  void Kill() override;
  void UnKill() override;

  bool IsFusioned() const { return isFusioned; }
  RendererSwitch* MeshRenderer() const { return meshRenderer.Get(); }
  SceneObject* FusionEdge() const { return fusionEdge.Get(); }
  SceneObject* KillEffect() const { return killEffect.Get(); }
  // The pop-in last started by Show (possibly finished).
  const TweenHandle& ShowSequence() const { return sequence; }

  // Puts `edge` on the face of `cube` that points along `direction` and shows it; shared by
  // both cubes of the body so their edges meet on the joined faces.
  static void ShowEdge(const Transform& cube, SceneObject* edge, GridPos direction);

 protected:
  void Awake() override;

 private:
  void CompleteShowSequence();
  PlayerManager* Manager();

  Ref<RendererSwitch> meshRenderer;
  Ref<SceneObject> fusionEdge;
  Ref<SceneObject> killEffect;
  bool isFusioned = false;
  TweenHandle sequence;
  Ref<PlayerManager> manager;
};

}  // namespace tw
