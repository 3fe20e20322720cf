/*
 * Drives the alpha of a CanvasGroup from the game state events: zero at initialize, a fade in at
 * play, and fades out at clear and at end. All changes share one tween handle, so the latest event
 * decides.
 */
#include "game/flow/ui_fade_controller.h"

#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/state/game_state_handler.h"

namespace tw {

void UIFadeController::Awake() {
  canvasGroup = GetComponent<CanvasGroup>();
  // The handlers use `canvasGroup` unchecked, so they are subscribed only once it is known to
  // exist.
  if (!Require(canvasGroup, "CanvasGroupが見つかりません: ", Object().Name())) return;
  SetAlphaImmediate(0.0f);
  GameStateHandler::OnInitializeEvent().Subscribe([this] { SetAlphaImmediate(0.0f); }).AddTo(*this);
  GameStateHandler::OnPlayEvent().Subscribe([this] { FadeTo(1.0f, FADEIN_DURATION); }).AddTo(*this);
  GameStateHandler::OnClearEvent()
      .Subscribe([this] { FadeTo(0.0f, FADEOUT_DURATION); })
      .AddTo(*this);
  GameStateHandler::OnEndEvent()
      .Subscribe([this] { FadeTo(0.0f, END_FADEOUT_DURATION); })
      .AddTo(*this);
}

void UIFadeController::SetAlphaImmediate(float alpha) {
  // A fade still running would overwrite the alpha set here.
  tweener.Kill();
  canvasGroup->SetAlpha(alpha);
}

void UIFadeController::FadeTo(float alpha, double duration) {
  tweener.Kill();
  tweener = UiTweens::Fade(*canvasGroup, alpha, duration).SetLink(*this);
}

}  // namespace tw
