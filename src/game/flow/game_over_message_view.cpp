/*
 * Fades a canvas group in on a game over and out on play, retry or end. These fades go through
 * FadeTo, which replaces the previous tween, while an initialize event skips the fade and hides
 * the group at once.
 */
#include "game/flow/game_over_message_view.h"

#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "game/state/game_state_handler.h"

namespace tw {

void GameOverMessageView::Awake() {
  group = GetComponent<CanvasGroup>();
  if (!group) {
    Log::Error("CanvasGroupが見つかりません: " + Object().Name());
    return;
  }
  group->SetAlpha(0.0f);
  group->blocksRaycasts = false;
  GameStateHandler::OnGameOverEvent()
      .Subscribe([this] { FadeTo(1.0f, FADEIN_DURATION); })
      .AddTo(*this);
  GameStateHandler::OnPlayEvent()
      .Subscribe([this] { FadeTo(0.0f, FADEOUT_DURATION); })
      .AddTo(*this);
  GameStateHandler::OnRetryEvent()
      .Subscribe([this] { FadeTo(0.0f, FADEOUT_DURATION); })
      .AddTo(*this);
  GameStateHandler::OnEndEvent().Subscribe([this] { FadeTo(0.0f, FADEOUT_DURATION); }).AddTo(*this);
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this] {
        // A running fade is killed first, or it would go on writing its own alpha over the zero
        // set here.
        tweener.Kill();
        shown = false;
        group->SetAlpha(0.0f);
      })
      .AddTo(*this);
}

void GameOverMessageView::FadeTo(float alpha, double duration) {
  // The flag follows the target alpha, so it is already false when a fade-out starts.
  shown = alpha > 0.0f;
  tweener.Kill();
  tweener = UiTweens::Fade(*group, alpha, duration).SetLink(*this);
}

}  // namespace tw
