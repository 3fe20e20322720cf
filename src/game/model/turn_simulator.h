#pragma once

#include <cstdint>
#include <optional>

#include "game/model/puzzle_state.h"
#include "game/model/rotate_model.h"
#include "game/stage_data/grid_pos.h"

namespace tw {

enum class TurnOutcome : uint8_t {
  Refused,  // the body cannot tip that way (or the stage is over): nothing changed
  Moved,    // the turn ran and the game goes on
  Dead,     // fell out of the stage or was killed by a spine
  Cleared,  // stood upright on the goal
};
const char* TurnOutcomeName(TurnOutcome outcome);

// What happened in one turn, for explanations and for the solver's checks.
struct TurnEvents {
  int fallDistance = 0;
  bool fellOut = false;
  bool fusedAfterGravity = false;
  uint32_t cuttersLowered = 0;  // bit i: cutter i's raised blade went down
  uint32_t cuttersRaised = 0;   // bit i: cutter i shot its blade up
  bool cut = false;             // a cutter split the fused body
  uint32_t liftsRisen = 0;      // bit i: lift i rose
  bool spined = false;
  bool reachedGoal = false;
  bool fusedAfterActions = false;
  // A cutter split the body in the same turn as a lift raised it: only the cube on the
  // platform rises, though the lift set out to raise both, which a player cannot see
  // coming. No stage may rely on such a turn.
  bool conflict = false;
};

struct TurnResult {
  TurnOutcome outcome = TurnOutcome::Refused;
  PuzzleState state;
  TurnEvents events;
};

// One whole turn on a compact state, exactly as the game plays it: the tip, the fall (and
// the fall out of the stage), the first fusion check, the reactions of cutters, lifts,
// spines and goals, the second fusion check. No scene objects and no global models, so a
// search can call it millions of times.
class TurnSimulator {
 public:
  explicit TurnSimulator(const PuzzleStage& stage) : stage(stage) {}

  // The turn for one move. A stage that is already lost or cleared refuses every move.
  TurnResult Play(const PuzzleState& state, GridPos direction) const;

  // The rule pieces, open for tests that hold them against the game's models.
  // A block stands in the cell (a body cell holds none: the body is not in the grid).
  bool ExistsBlock(const PuzzleState& state, const GridPos& pos) const;
  // A solid block stands in the cell and the cell is not part of the body.
  bool IsCollision(const PuzzleState& state, const GridPos& pos) const;
  // The body after tipping towards `direction`; nothing when the tip is refused.
  std::optional<BodyPos> Rotate(const PuzzleState& state, GridPos direction) const;
  // Whole cells the body falls from where it is.
  int FallCount(const PuzzleState& state) const;
  // The player cube fuses now with the fusion block.
  bool CanFusion(const PuzzleState& state, bool isSecondCheck) const;

 private:
  bool IsBodyCell(const PuzzleState& state, const GridPos& pos) const;
  bool IsPlatform(const PuzzleState& state, const GridPos& pos) const;
  void CustomActions(PuzzleState& state, TurnEvents& events) const;

  const PuzzleStage& stage;
};

}  // namespace tw
