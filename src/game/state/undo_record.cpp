/*
 * Builds an undo record by moving the given action into it.
 */
#include "game/state/undo_record.h"

#include <utility>

namespace tw {

UndoRecord::UndoRecord(UndoAction action) : action(std::move(action)) {}

}  // namespace tw
