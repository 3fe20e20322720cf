/*
 * Records pointer presses for MobileInputListener and keeps the button's interactable state in
 * step with the undo records and the game state. Unlike MoveButton, it takes presses without
 * asking whether a turn is running.
 */
#include "game/input/undo_button.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/require.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {

UndoButton::UndoButton(Button* undoButton) : undoButton(undoButton) {}

void UndoButton::Awake() {
  if (!undoButton) undoButton = GetComponent<Button>();
  Button* button = undoButton.Get();
  if (!Require(button, "buttonがnullです")) return;
  button->OnPointerDownEvent()
      .Subscribe([this] { press.Press(Engine::I().GetTime().FrameCount()); })
      .AddTo(*this);
  button->OnPointerUpEvent()
      .Subscribe([this] { press.Release(Engine::I().GetTime().FrameCount()); })
      .AddTo(*this);

  GameStateHandler::OnLoadEvent().Subscribe([this] { Reload(); }).AddTo(*this);
  // Game over needs no subscription here: going from play to game over leaves Reload's state
  // condition as it was.
  for (auto event : {GameStateHandler::OnPlayEvent(), GameStateHandler::OnClearEvent(),
                     UndoManager::ChangeRecordObservable()}) {
    event.Subscribe([this] { Reload(); }).AddTo(*this);
  }
}

bool UndoButton::IsPressing() const {
  return press.IsPressing(Engine::I().GetTime().FrameCount());
}

void UndoButton::Reload() {
  if (Button* b = undoButton.Get()) {
    // With no record the button stays off even in play.
    b->SetInteractable(UndoManager::AnyRecord() && GameStateHandler::IsPlayingOrGameOver());
  }
}

}  // namespace tw
