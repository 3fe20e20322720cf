#include "game/blocks/stage_block_controller.h"

#include "engine/core/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/move_group.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace tw {

void StageBlockController::Awake() {
  meshRenderers = CollectRenderers();
}

std::vector<Ref<RendererSwitch>> StageBlockController::CollectRenderers() {
  std::vector<Ref<RendererSwitch>> renderers;
  for (RendererSwitch* r : Object().GetComponentsInChildren<RendererSwitch>(true)) {
    renderers.emplace_back(r);
  }
  return renderers;
}

void StageBlockController::SetRendererEnable(bool isEnable) {
  for (auto& r : meshRenderers) {
    if (RendererSwitch* s = r.Get()) s->SetOn(isEnable);
  }
}

void StageBlockController::StopShowHide() {
  showHideTween.Kill();
  if (rise) {
    rise->Drop(riseMember);
    rise.reset();
  }
}

void StageBlockController::Initialize(GridPos) {
  // A pooled block may come back mid-rise from a stage that was left early; its relative
  // move would otherwise carry on from the new cell.
  StopShowHide();
  SetRendererEnable(false);
}

namespace {
// The shared rise blocks join while it has not played and no other tween came after it, so
// the tweens play in the order single ones would.
std::weak_ptr<MoveGroupCore> openRise;
uint64_t openRiseMark = 0;
}  // namespace

void StageBlockController::JoinRise() {
  TweenManager& tweens = Engine::I().GetTweens();
  std::shared_ptr<MoveGroupCore> group = openRise.lock();
  if (!group || !group->Open() || tweens.AddedCount() != openRiseMark) {
    group = StartMoveGroup(1, MOVE_DIST, SHOW_DURATION, Ease::OutBack, [](Component& block) {
      static_cast<StageBlockController&>(block).SetRendererEnable(true);
    });
    openRise = group;
    openRiseMark = tweens.AddedCount();
  }
  riseMember = group->Join(*this);
  rise = std::move(group);
}

void StageBlockController::Show(float delay, std::function<void()> onComplete) {
  StopShowHide();
  Transform& t = GetTransform();
  glm::vec3 p = t.Position();
  p.y -= MOVE_DIST;
  t.SetPosition(p);
  if (delay == 0.0f && !onComplete) {
    JoinRise();
    return;
  }

  Sequence sequence = Sequence::Create();
  sequence.AppendInterval(delay)
      .AppendCallback([this] { SetRendererEnable(true); })
      .Append(Tweens::MoveY(t, MOVE_DIST, SHOW_DURATION).SetRelative().SetEase(Ease::OutBack));
  showHideTween = sequence.Handle();
  showHideTween.SetLink(*this);
  if (onComplete) showHideTween.OnComplete(std::move(onComplete));
}

void StageBlockController::Hide(float delay) {
  StopShowHide();
  // Parts attached since the block was made are switched off too.
  if (GetTransform().ChildCount() >= 2) meshRenderers = CollectRenderers();
  showHideTween = Tweens::MoveY(GetTransform(), -MOVE_DIST, HIDE_DURATION)
                      .SetRelative()
                      .SetEase(Ease::InQuad)
                      .SetDelay(delay)
                      .SetLink(*this)
                      .OnComplete([this] { SetRendererEnable(false); });
}

}  // namespace tw
