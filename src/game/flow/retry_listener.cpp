#include "game/flow/retry_listener.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/state/game_state_handler.h"

namespace tw {

void RetryListener::Update() {
  if (Engine::I().GetInput().GetKeyDown(Key::R)) GameStateHandler::OnRetry();
}

}  // namespace tw
