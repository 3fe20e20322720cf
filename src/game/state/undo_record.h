#pragma once

#include <functional>

namespace tw {

// One reversal of one change, captured at the moment of the change.
class UndoRecord {
 public:
  explicit UndoRecord(std::function<void()> action);
  const std::function<void()>& Action() const { return action; }

 private:
  std::function<void()> action;
};

}  // namespace tw
