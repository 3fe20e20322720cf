/*
 * Each frame, turns a fresh press of the retry key or pad button into a retry request, unless a
 * modal layer is open.
 */
#include "game/flow/retry_listener.h"

#include "common/kit/modal_layer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/state/game_state_handler.h"

namespace tw {

void RetryListener::Update() {
  if (ModalLayer::AnyOpen()) return;
  const Input& input = Engine::I().GetInput();
  if (input.GetKeyDown(Key::R) || input.GetPadDown(PadButton::Y)) GameStateHandler::OnRetry();
}

}  // namespace tw
