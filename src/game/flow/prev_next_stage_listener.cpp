/*
 * Polls the bracket keys each frame and turns a press into a stage step, left for back and right
 * for forward, unless a modal layer is open.
 */
#include "game/flow/prev_next_stage_listener.h"

#include "common/kit/modal_layer.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/development_mode.h"
#include "game/state/game_state_handler.h"

namespace tw {

void PrevNextStageListener::Update() {
  if (!IsDevelopmentMode() || ModalLayer::AnyOpen()) return;
  const Input& input = Engine::I().GetInput();
  const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
  // If both brackets go down in one frame, the left one wins.
  if (input.GetKeyDown(Key::LeftBracket)) {
    if (shift) {
      GameStateHandler::OnSubPrevStage();
    } else {
      GameStateHandler::OnPrevStage();
    }
  } else if (input.GetKeyDown(Key::RightBracket)) {
    if (shift) {
      GameStateHandler::OnSubNextStage();
    } else {
      GameStateHandler::OnNextStage();
    }
  }
}

}  // namespace tw
