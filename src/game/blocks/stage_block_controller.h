#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "common/kit/renderer_switch.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/model/block_base_controller.h"

namespace tw {

class MoveGroupCore;

// Base of the cell blocks: invisible until shown, then rises into its cell.
class StageBlockController : public BlockBaseController {
 public:
  // Height from which a block rises when shown and by which it sinks when hidden.
  static constexpr float MOVE_DIST = 6.0f;
  static constexpr double SHOW_DURATION = 0.6;
  static constexpr double HIDE_DURATION = 0.4;

  // Renderers off; a show or hide still running from an earlier stage is dropped.
  void Initialize(GridPos pos) override;
  // Drops by MOVE_DIST at once, then after `delay` switches the renderers on and rises back
  // over 0.6 s (out-back). `onComplete` runs when the rise ends. Blocks shown one after
  // another at once and without a callback rise on one shared tween (MoveGroupCore), in
  // the order they were shown, as they would on one each.
  void Show(float delay, std::function<void()> onComplete) override;
  // After `delay` sinks by MOVE_DIST over 0.4 s (in-quad), then switches the renderers off.
  void Hide(float delay) override;

 protected:
  // Gathers the renderers of the subtree, inactive objects included. Kinds that add parts of
  // their own call the base first.
  void Awake() override;
  // Every render switch of the subtree (templates put one on each mesh object).
  virtual std::vector<Ref<RendererSwitch>> CollectRenderers();

 private:
  void SetRendererEnable(bool isEnable);
  // Ends the show or hide still running, this block's part of a shared rise included.
  void StopShowHide();
  void JoinRise();

  std::vector<Ref<RendererSwitch>> meshRenderers;
  TweenHandle showHideTween;
  std::shared_ptr<MoveGroupCore> rise;
  size_t riseMember = 0;
};

}  // namespace tw
