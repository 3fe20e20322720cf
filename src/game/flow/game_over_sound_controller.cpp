/*
 * Sets the music's pitch from game state events: 0.5 on a game over, together with a sound, and
 * 1.0 again on play or end.
 */
#include "game/flow/game_over_sound_controller.h"

#include "common/services/audio/bgm_manager.h"
#include "common/services/audio/se_manager.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

void ChangePitch(float pitch) {
  // Without a music manager the change is skipped, and the game-over sound is still tried.
  if (BGMManager* bgm = BGMManager::I()) bgm->ChangePitch(pitch);
}

}  // namespace

void GameOverSoundController::Awake() {
  GameStateHandler::OnPlayEvent().Subscribe([] { ChangePitch(DEFAULT_PITCH); }).AddTo(*this);
  GameStateHandler::OnGameOverEvent()
      .Subscribe([] {
        ChangePitch(GAME_OVER_PITCH);
        if (SEManager* se = SEManager::I()) se->Play(SEClipName::GAME_OVER);
      })
      .AddTo(*this);
  GameStateHandler::OnEndEvent().Subscribe([] { ChangePitch(DEFAULT_PITCH); }).AddTo(*this);
}

}  // namespace tw
