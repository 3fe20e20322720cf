#include "game/state/undo_record.h"

#include <utility>

namespace tw {

UndoRecord::UndoRecord(std::function<void()> action) : action(std::move(action)) {}

}  // namespace tw
