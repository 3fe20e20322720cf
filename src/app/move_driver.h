#pragma once

#include <vector>

#include "app/command_line.h"
#include "engine/scene/component.h"
#include "game/stage_data/input_type.h"

namespace tw {

// Plays the --moves tokens. Lives on a persistent object created before any scene, so it
// updates first in every frame and sees the game as the previous frame left it.
//
// A token is issued in the first frame that finds the game ready for it: no turn running,
// and for a move the game in play, for undo or retry in play or game over. The game became
// ready in the frame before, so each token goes in one frame after, as the solution playback
// issues its moves. Moves enter the input controller the way the playback's do (the router
// takes them in the same frame); undo goes to the input controller as the undo key's does
// and retry to the hub as the retry key's does, past any panel or card that holds the keys.
// `wait:S` starts once no turn runs and lets S seconds of game time
// pass before the next token.
//
// Tokens that could only hold the run up forever are passed over with a warning: a move
// while the game is over (it waits for an undo or a retry), and everything left once the
// stage has been left (a clear took the player to stage select).
class MoveDriver : public Component {
 public:
  explicit MoveDriver(std::vector<MoveToken> moves) : moves(std::move(moves)) {}

  // Every token issued and taken up, and the game waiting for the player.
  bool IsIdle() const;
  // Tokens issued so far (a finished wait counts as issued).
  size_t Issued() const { return next; }
  // Tokens dropped because the stage was left before they could be issued.
  size_t Dropped() const { return dropped; }
  // Moves passed over because the game was over when their turn came.
  size_t Skipped() const { return skipped; }

  // Whether the game takes the token now: a stage on screen with no turn running, and for a
  // move the game in play, for undo or retry in play or game over.
  static bool ReadyFor(const MoveToken& token);
  // Puts a move, undo or retry in; returns the frames to leave the game to read it.
  static int Issue(const MoveToken& token);

 protected:
  void Update() override;

 private:
  std::vector<MoveToken> moves;
  size_t next = 0;
  size_t dropped = 0;
  size_t skipped = 0;
  // Frames to leave the game after an undo or retry, so it has acted before readiness is
  // judged again.
  int settleFrames = 0;
  double waited = 0;
};

// Nothing happens until the player acts: a stage in play or lost with no turn running, or
// another scene on screen with no load under way.
bool GameWaitsForPlayer();

// The name a token has on the command line ("+x", "undo", "wait:1.5").
std::string MoveTokenName(const MoveToken& token);

// The move token of a stored input (a stage's AnswerInputs).
MoveToken MoveTokenOf(InputType input);

}  // namespace tw
