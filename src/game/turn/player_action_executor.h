#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

class PlayerFusioner;
class PlayerGravitier;
class PlayerRotator;

// Runs one turn per admitted move: tip; if the body moved, fall, fuse, let the special blocks
// act, fuse again; then close the turn's undo step and release input. Its steps sit on the
// same object.
class PlayerActionExecutor : public Component {
 public:
  // A turn is under way.
  bool IsExecuting() const { return !turn.IsDone(); }

 protected:
  void Awake() override;

 private:
  Routine Execute(GridPos direction);
  void OnComplete();
  // A stage load during a turn: the half-made turn is dropped before the stage is rebuilt.
  void AbortTurn();
  bool FindSteps();

  Ref<PlayerFusioner> fusioner;
  Ref<PlayerGravitier> gravitier;
  Ref<PlayerRotator> rotator;
  RoutineHandle turn;
};

}  // namespace tw
