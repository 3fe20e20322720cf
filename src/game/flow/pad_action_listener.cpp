/*
 * Polls the controller once per frame and passes each press on to a shared action, keeping no
 * state of its own. The checks are independent, so several buttons pressed in one frame each take
 * effect.
 */
#include "game/flow/pad_action_listener.h"

#include "common/kit/modal_layer.h"
#include "common/kit/pad_actions.h"
#include "common/kit/page_scroll_handler.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/state/game_state_handler.h"

namespace tw {

void PadActionListener::Update() {
  const Input& input = Engine::I().GetInput();
  if (input.GetPadDown(PadButton::A)) PadActions::Confirm();
  // In a stage B undoes, unless a panel or card covers the stage.
  if (input.GetPadDown(PadButton::B) &&
      (!GameStateHandler::IsPlayingOrGameOver() || ModalLayer::AnyOpen())) {
    PadActions::Back();
  }
  if (input.GetPadDown(PadButton::Start)) PadActions::OpenSettings();
  // Without pages the shoulder buttons do nothing.
  if (PageScrollHandler::CurrentPageCount().Value() > 0) {
    if (input.GetPadDown(PadButton::LeftShoulder)) PageScrollHandler::StepPage(-1);
    if (input.GetPadDown(PadButton::RightShoulder)) PageScrollHandler::StepPage(1);
  }
}

}  // namespace tw
