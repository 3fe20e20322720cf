#pragma once

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

// Turns move inputs into turns, one at a time. The state is process-wide so every part of the
// game can ask whether a turn is running; the component wires it to the inputs and the hub.
class InputRouter : public Component {
 public:
  // One direction per admitted move (the turn pipeline listens).
  static Observable<GridPos> OnGameInput();
  // One signal at the end of every turn, and each time the game enters play.
  static Observable<Unit> OnActionEnd();
  // From the admission of a move until the end of its turn.
  static bool IsActionDoing();
  // Publishes OnActionEnd, then releases input: listeners still see the turn as running.
  static void OnActionComplete();

 protected:
  void Awake() override;

 private:
  static void OnDirection(const GridPos& direction);
};

}  // namespace tw
