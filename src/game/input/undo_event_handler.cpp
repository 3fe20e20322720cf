#include "game/input/undo_event_handler.h"

#include <optional>

#include "common/services/audio/se_manager.h"
#include "common/services/vibration/vibration_controller.h"
#include "game/input/input_controller.h"
#include "game/state/game_state_handler.h"
#include "game/state/undo_manager.h"

namespace tw {

namespace {

Subject<Unit>& UndoPerformedSubject() {
  static Subject<Unit> subject;
  return subject;
}

}  // namespace

Observable<Unit> UndoEventHandler::UndoPerformedObservable() {
  return UndoPerformedSubject().AsObservable();
}

void UndoEventHandler::Awake() {
  GameStateHandler::OnInitializeEvent()
      .Subscribe([this] {
        pendingUndos = 0;
        UndoManager::ClearRecords();
      })
      .AddTo(*this);
  InputController::UndoObservable().Subscribe([this] { OnUndoInput(); }).AddTo(*this);
  UndoManager::StepClosedObservable().Subscribe([this] { OnStepClosed(); }).AddTo(*this);
}

void UndoEventHandler::OnUndoInput() {
  if (!GameStateHandler::IsPlayingOrGameOver()) return;
  if (UndoManager::IsRecording()) {
    ++pendingUndos;
    return;
  }
  PerformUndo();
}

void UndoEventHandler::OnStepClosed() {
  while (pendingUndos > 0) {
    // The closed turn may have reached the goal: held undos are dropped then.
    if (!GameStateHandler::IsPlayingOrGameOver()) {
      pendingUndos = 0;
      return;
    }
    // Something started recording again; the rest waits for that step.
    if (UndoManager::IsRecording()) return;
    --pendingUndos;
    PerformUndo();
  }
}

void UndoEventHandler::PerformUndo() {
  UndoManager::Undo();
  // Feedback for every undo acted on, also with nothing left to undo.
  if (SEManager* se = SEManager::I()) se->Play(SEClipName::UNDO, std::nullopt, 128);
  VibrationController::Vibrate(VibrationController::VibStrength::Weakest);
  UndoPerformedSubject().OnNext();
}

}  // namespace tw
