#pragma once

#include "engine/core/inplace_action.h"

namespace tw {

// What reverses one change, its captures kept in the record itself: recording a turn
// allocates nothing.
using UndoAction = InplaceAction<96>;

// One reversal of one change, captured at the moment of the change.
class UndoRecord {
 public:
  explicit UndoRecord(UndoAction action);
  const UndoAction& Action() const { return action; }

 private:
  UndoAction action;
};

}  // namespace tw
