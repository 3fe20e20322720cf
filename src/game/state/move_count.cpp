/*
 * Derives the move count from the undo history instead of keeping a counter.
 */
#include "game/state/move_count.h"

#include "game/state/undo_manager.h"

namespace tw {

int CurrentMoveCount() {
  // Three closed steps and an open one with records give 4; an open step without records leaves it
  // at 3.
  return UndoManager::StepCount() + (UndoManager::HasOpenRecords() ? 1 : 0);
}

}  // namespace tw
