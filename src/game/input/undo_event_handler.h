#pragma once

#include "engine/reactive/subject.h"
#include "engine/scene/component.h"

namespace tw {

// Connects the undo history to the game: empties it when a stage is initialised and undoes
// one turn per undo input while the game is playing or lost.
//
// An undo input that arrives while a turn is still recording its step is held and applied
// right after that turn has closed its step, so it undoes the turn the player just made.
// The game state is checked again then: a turn that reached the goal cannot be undone.
class UndoEventHandler : public Component {
 public:
  // One signal per undo input acted on (the undo sound plays with it), also when there was
  // nothing to undo.
  static Observable<Unit> UndoPerformedObservable();

  // Undo inputs held until the running turn closes its step.
  int PendingUndoCount() const { return pendingUndos; }

 protected:
  void Awake() override;

 private:
  void OnUndoInput();
  void OnStepClosed();
  void PerformUndo();

  int pendingUndos = 0;
};

}  // namespace tw
