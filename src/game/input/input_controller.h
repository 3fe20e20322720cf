#pragma once

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class IInputListener;

// Polls the IInputListener on its own object every frame and turns held inputs into move
// and undo events, repeating while held at a rhythm that speeds up.
class InputController : public Component {
 public:
  static constexpr float INPUT_THROTTLE_SEC_MAX = 0.5f;
  static constexpr float INPUT_THROTTLE_SEC_MIN = 0.05f;
  static constexpr float INPUT_THROTTLE_SEC_DECREMENT = 0.2f;

  // Every move input set from now on, also a repeat of the same direction. A new subscriber
  // does not get the last value: it may be left over from an earlier scene.
  static Observable<GridPos> CurrentDirection();
  // The last move input set; starts at Direction::Neutral.
  static GridPos CurrentDirectionValue();
  // One signal per undo input.
  static Observable<Unit> UndoObservable();
  // Sets a move input directly, bypassing listener and rhythm (solution playback).
  static void OnDebugMove(GridPos direction);
  // An undo as the undo key gives it, for scripted runs.
  static void OnDebugUndo();

  // Time left before the next event may be emitted, and the wait the last emission started.
  double WaitTime() const { return waitTime; }
  double Throttle() const { return throttle; }

 protected:
  void Start() override;
  void Update() override;

 private:
  IInputListener* FindListener() const;

  double waitTime = 0;
  // Starts at rest, so the first held input of a scene repeats after the full wait.
  double throttle = INPUT_THROTTLE_SEC_MAX;
  bool reportedMissingListener = false;
};

}  // namespace tw
