#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/model/puzzle_state.h"
#include "game/model/turn_simulator.h"
#include "game/solve/shortest_path_search.h"
#include "game/stage_data/input_type.h"

namespace tw::solver {

// With `measure`, also explore everything reachable and measure how forgiving the stage is.
using SolveOptions = SearchOptions;

struct SolveResult {
  enum class Status { Solved, NoSolution, StateLimit };
  Status status = Status::NoSolution;
  std::vector<InputType> solution;  // one shortest solution
  std::size_t statesSeen = 0;
  // Distinct input sequences of the shortest length that clear (saturates at UINT64_MAX).
  uint64_t shortestCount = 0;

  // Only with SolveOptions::measure (and when the whole space fits the bound):
  bool measured = false;
  // Clearing sequences of at most two moves more than the shortest.
  uint64_t nearShortestCount = 0;
  // Playing states from which no clear can be reached any more without undo.
  std::size_t trapStates = 0;
  // Every state reachable from the start while the stage is still being played.
  std::size_t reachableStates = 0;
  // Order-free digest of every move from every reachable state and what it leads to
  // (refused, lost, cleared or the next state): equal digests, equal puzzles.
  uint64_t graphDigest = 0;
};

// A shortest clearing input sequence from the stage's start (ShortestPathSearch run to
// its end), and with `measure` the figures of the whole reachable space.
SolveResult Solve(const PuzzleStage& stage, const SolveOptions& options = {});

struct ReplayResult {
  TurnOutcome outcome = TurnOutcome::Moved;  // of the last move played
  PuzzleState state;
  // 1-based number of the move at which the stage was cleared or lost; 0 when neither.
  std::size_t endedAtMove = 0;
  std::vector<std::size_t> refusedMoves;   // 1-based
  std::vector<std::size_t> conflictMoves;  // 1-based
};

// Plays inputs one per turn from the stage's start, as the game's solution playback does;
// moves after the stage has ended are refused like every other move then.
ReplayResult Replay(const PuzzleStage& stage, const std::vector<InputType>& inputs);

// "+x", "-x", "+z", "-z".
const char* InputToken(InputType input);
std::string InputTokens(const std::vector<InputType>& inputs);
std::string InputInts(const std::vector<InputType>& inputs);

}  // namespace tw::solver
