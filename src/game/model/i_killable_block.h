#pragma once

namespace tw {

// A cube of the player body that can die (fall out, spine) and be revived by undo.
class IKillableBlock {
 public:
  virtual ~IKillableBlock() = default;
  virtual void Kill() = 0;
  virtual void UnKill() = 0;
};

}  // namespace tw
