#include "game/input/input_router.h"

#include "game/input/input_controller.h"
#include "game/model/direction.h"
#include "game/state/game_state_handler.h"

namespace tw {

namespace {

struct RouterState {
  Subject<GridPos> onGameInput;
  Subject<Unit> onActionEnd;
  bool isActionDoing = false;
};

RouterState& State() {
  static RouterState state;
  return state;
}

}  // namespace

Observable<GridPos> InputRouter::OnGameInput() {
  return State().onGameInput.AsObservable();
}

Observable<Unit> InputRouter::OnActionEnd() {
  return State().onActionEnd.AsObservable();
}

bool InputRouter::IsActionDoing() {
  return State().isActionDoing;
}

void InputRouter::OnActionComplete() {
  State().onActionEnd.OnNext();
  State().isActionDoing = false;
}

void InputRouter::Awake() {
  State().isActionDoing = false;
  // Showing a stage and undoing a lost turn both end in play: input is free again.
  GameStateHandler::OnPlayEvent().Subscribe([] { OnActionComplete(); }).AddTo(*this);
  InputController::CurrentDirection()
      .Subscribe([](const GridPos& direction) { OnDirection(direction); })
      .AddTo(*this);
}

void InputRouter::OnDirection(const GridPos& direction) {
  RouterState& state = State();
  if (state.isActionDoing || direction == Direction::Neutral) return;
  // Keyboard, solution playback and scripted moves all arrive here: a dead body, a clear in
  // progress or a stage still being shown must not tip.
  if (!GameStateHandler::IsPlaying()) return;
  state.isActionDoing = true;
  state.onGameInput.OnNext(direction);
}

}  // namespace tw
