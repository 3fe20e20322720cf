#pragma once

#include <functional>
#include <vector>

#include "app/command_line.h"
#include "engine/reactive/subscription.h"
#include "engine/scene/component.h"

namespace tw {

// Plays the --moves tokens, each one frame after the game is ready for it (no turn running;
// a move in play, undo or retry in play or game over), as the arrow, undo and retry keys
// would; `wait:S` waits S seconds of game time first. Lives on a persistent object.
class MoveDriver : public Component {
 public:
  explicit MoveDriver(std::vector<MoveToken> moves) : moves(std::move(moves)) {}

  // No token left and no turn running.
  bool IsIdle() const;
  size_t Issued() const { return next; }

 protected:
  void Update() override;

 private:
  bool ReadyFor(const MoveToken& token) const;
  void Issue(const MoveToken& token);

  std::vector<MoveToken> moves;
  size_t next = 0;
  int readyFrames = 0;
  int settleFrames = 0;
  double waited = 0;
};

}  // namespace tw
