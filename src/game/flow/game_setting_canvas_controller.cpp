/*
 * Runs the settings panel from its fade-in to its own destruction. Enabling it zeroes the alphas
 * and calls Show; the three buttons and the modal layer's cancel lead to Retry, BackToSelect or
 * Close, which all end in Hide. The hiding flag lets the first Hide through and drops later ones,
 * and one sequence handle holds the current animation. The change to stage select outlasts the
 * panel, so its timer is kept outside it.
 */
#include "game/flow/game_setting_canvas_controller.h"

#include "common/kit/alpha_model.h"
#include "common/kit/graphic_extensions.h"
#include "common/kit/modal_layer.h"
#include "common/kit/view_events.h"
#include "common/kit/widgets/button_filler.h"
#include "common/services/scene_base.h"
#include "common/services/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"
#include "engine/reactive/reactive_scheduler.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "game/stage/stage_manager.h"
#include "game/stage_data/select_scene_argument.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {
// The scene change after "back to select" belongs to no scene object: the panel is gone
// by then. Never destroyed, so nothing is disposed after the engine has gone at exit.
Subscription& PendingSceneChange() {
  static auto* pending = new Subscription();
  return *pending;
}
}  // namespace

GameSettingCanvasController::GameSettingCanvasController(Parts parts) : parts(parts) {}

void GameSettingCanvasController::Awake() {
  // The callbacks go through a Ref and check it on each call, so a click that comes after the
  // panel has gone does nothing.
  Ref<GameSettingCanvasController> self(this);
  auto on = [self](void (GameSettingCanvasController::*action)()) {
    return [self, action] {
      if (GameSettingCanvasController* panel = self.Get()) (panel->*action)();
    };
  };
  ButtonFillerExtensions::OnClickWithFill(parts.retryButton,
                                          on(&GameSettingCanvasController::Retry));
  ButtonFillerExtensions::OnClickWithFill(parts.backToSelectButton,
                                          on(&GameSettingCanvasController::BackToSelect));
  ButtonFillerExtensions::OnClickWithFill(parts.closeButton,
                                          on(&GameSettingCanvasController::Close));
  Object().AddComponent<ModalLayer>(on(&GameSettingCanvasController::Close));
}

void GameSettingCanvasController::OnEnable() {
  // Show sets no starting alpha itself, so its fades begin at zero only because of these two
  // lines.
  if (parts.colorBack) GraphicExtensions::SetAlpha(*parts.colorBack, 0.0f);
  if (parts.contentGroup) parts.contentGroup->alpha = 0.0f;
  Show();
}

void GameSettingCanvasController::Show() {
  UiImage* back = parts.colorBack;
  CanvasGroup* content = parts.contentGroup;
  if (!back || !content) return;
  hiding = false;
  content->GetTransform().SetLocalScale(glm::vec3(1.05f));
  sequence.Kill();
  tw::Sequence s = tw::Sequence::Create();
  // The backdrop fades for 0.1 s, then the content fades and shrinks from 1.05 to 1 together for
  // 0.16 s, 0.26 s in all.
  s.Append(UiTweens::Fade(*back, AlphaModel::Alpha, BACK_FADE_DURATION).SetEase(Ease::InQuad))
      .Append(UiTweens::Fade(*content, 1.0f, CONTENT_FADE_DURATION))
      .Join(Tweens::Scale(content->GetTransform(), 1.0f, CONTENT_FADE_DURATION));
  sequence = s.Handle().SetLink(*this);
  ViewEvents::Shown(VIEW_NAME);
}

void GameSettingCanvasController::Hide(std::function<void()> onComplete) {
  UiImage* back = parts.colorBack;
  CanvasGroup* content = parts.contentGroup;
  if (hiding) return;
  hiding = true;
  // A show animation still running is finished first, so that it does not write the same alphas
  // and scale as the hide.
  sequence.Complete();
  ViewEvents::Hidden(VIEW_NAME);
  // The switches and the language are kept as the panel closes, not only at a clean exit.
  PreferenceStore::I().Save();
  // With nothing to animate, the completion and the destruction follow at once, in the same order
  // as after the fade.
  if (!back || !content) {
    if (onComplete) onComplete();
    Object().Destroy();
    return;
  }
  tw::Sequence s = tw::Sequence::Create();
  s.Append(UiTweens::Fade(*content, 0.0f, HIDE_DURATION))
      .Join(Tweens::Scale(content->GetTransform(), 0.95f, HIDE_DURATION))
      .Join(UiTweens::Fade(*back, 0.0f, HIDE_DURATION));
  sequence = s.Handle().SetLink(*this).OnComplete([this, onComplete = std::move(onComplete)] {
    if (onComplete) onComplete();
    Object().Destroy();
  });
}

void GameSettingCanvasController::Retry() {
  // The retry is raised from the completion, so the stage restarts only after the 0.16 s fade.
  Hide([] { GameStateHandler::OnRetry(); });
}

void GameSettingCanvasController::BackToSelect() {
  // Hide ignores a second call by itself, but OnEnd, the preload and the timer would still run
  // again without this check.
  if (hiding) return;
  GameStateHandler::OnEnd();
  Hide();
  SelectSceneArgument argument;
  argument.IsGroupView = false;
  argument.TargetIdSet = StageManager::PlayingStageIdSet();
  argument.UnlockIdSets.clear();
  SceneDoor<SelectSceneArgument>::PreLoad(SELECT_SCENE_NAME, argument);
  // The wait of 0.6 s runs past the 0.16 s hide, so the panel is destroyed before the scene may
  // change and cannot own this timer.
  PendingSceneChange() = Engine::I().GetReactive().Timer(ALLOW_CHANGE_SCENE_DELAY,
                                                         [] { SceneLoader::AllowChangeScene(); });
}

void GameSettingCanvasController::Close() {
  Hide();
}

}  // namespace tw
