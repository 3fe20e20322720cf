/*
 * Connects the key to AnswerPlayer through a static flag, then restarts the stage.
 */
#include "game/input/answer_listener.h"

#include "common/kit/modal_layer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/development_mode.h"
#include "game/input/answer_player.h"
#include "game/state/game_state_handler.h"

namespace tw {

void AnswerListener::OnAnswerButton() {
  // Raised before the retry, since AnswerPlayer's stage handlers do nothing while it is false.
  AnswerPlayer::IsRequestAnswer = true;
  GameStateHandler::OnRetry();
}

void AnswerListener::Update() {
  if (!IsDevelopmentMode() || ModalLayer::AnyOpen()) return;
  if (Engine::I().GetInput().GetKeyDown(Key::A)) OnAnswerButton();
}

}  // namespace tw
