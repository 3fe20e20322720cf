#include "game/input/input_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/input/i_input_listener.h"
#include "game/model/direction.h"

namespace tw {

namespace {

// Left-over of summing frame times: without it a 0.3 s wait at 60 frames per second could
// take 19 frames instead of 18, depending on rounding.
constexpr double WAIT_EPSILON = 1e-4;

ObservableProperty<GridPos>& CurrentDirectionProperty() {
  static ObservableProperty<GridPos> property(Direction::Neutral,
                                              ObservableProperty<GridPos>::Notify::Every);
  return property;
}

Subject<Unit>& UndoSubject() {
  static Subject<Unit> subject;
  return subject;
}

}  // namespace

Observable<GridPos> InputController::CurrentDirection() {
  return Observable<GridPos>([](Observable<GridPos>::Handler handler) {
    return CurrentDirectionProperty().SubscribeChanges(std::move(handler));
  });
}

GridPos InputController::CurrentDirectionValue() {
  return CurrentDirectionProperty().Value();
}

Observable<Unit> InputController::UndoObservable() {
  return UndoSubject().AsObservable();
}

void InputController::OnDebugMove(GridPos direction) {
  CurrentDirectionProperty().Set(direction);
}

void InputController::OnDebugUndo() {
  UndoSubject().OnNext();
}

IInputListener* InputController::FindListener() const {
  // Looked up each frame: cheap, and never left pointing at a removed component.
  return Object().GetComponent<IInputListener>();
}

void InputController::Start() {
  if (!FindListener() && !reportedMissingListener) {
    reportedMissingListener = true;
    Log::Error("IInputListenerが見つかりません: " + Object().Name());
  }
}

void InputController::Update() {
  IInputListener* listener = FindListener();
  if (!listener) return;

  // Both are asked every frame, undo first.
  const bool undo = listener->GetUndoInput();
  const GridPos move = listener->GetMoveInput();
  const bool hasMove = move != Direction::Neutral;

  if (waitTime > WAIT_EPSILON) {
    if (hasMove || undo) {
      waitTime -= Engine::I().GetTime().DeltaTime();
    } else {
      // Released during a wait: back to rest, the next press emits at once.
      waitTime = 0;
      throttle = INPUT_THROTTLE_SEC_MAX;
    }
    return;
  }

  if (!undo && !hasMove) return;
  throttle = std::max<double>(throttle - INPUT_THROTTLE_SEC_DECREMENT, INPUT_THROTTLE_SEC_MIN);
  waitTime = throttle;
  // Undo wins over a move held in the same frame.
  if (undo) {
    UndoSubject().OnNext();
  } else {
    CurrentDirectionProperty().Set(move);
  }
}

}  // namespace tw
