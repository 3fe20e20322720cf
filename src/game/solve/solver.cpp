/*
 * Solves a whole stage from its start, measures it and replays input lists. Solve runs one
 * ShortestPathSearch to its end and copies out its figures; with `measure`, CountTraps and
 * CountClearingWalks then work on the recorded edges, where node 0 is the start and a clearing
 * edge has no target node. Replay does not search but plays the given inputs through
 * TurnSimulator. The Input functions at the end turn inputs into text.
 */
#include "game/solve/solver.h"

#include <algorithm>
#include <limits>

#include "game/model/direction.h"
#include "game/solve/saturating.h"

namespace tw::solver {

namespace {

using Edge = ShortestPathSearch::Edge;

// States from which some clear is still reachable, found backwards from the clears.
std::size_t CountTraps(std::size_t states, const std::vector<Edge>& edges) {
  // Incoming moves per state, so that the search can run backwards. What it never marks good is a
  // trap.
  std::vector<std::vector<uint32_t>> into(states);
  std::vector<char> good(states, 0);
  std::vector<uint32_t> work;
  for (const Edge& e : edges) {
    if (e.clears) {
      // Queued only when first marked, so a state with several clearing moves enters `work` once.
      if (!good[e.from]) work.push_back(e.from);
      good[e.from] = 1;
    } else {
      into[e.to].push_back(e.from);
    }
  }
  while (!work.empty()) {
    const uint32_t at = work.back();
    work.pop_back();
    for (uint32_t from : into[at]) {
      if (!good[from]) {
        good[from] = 1;
        work.push_back(from);
      }
    }
  }
  return static_cast<std::size_t>(std::count(good.begin(), good.end(), 0));
}

// Clearing walks of every length up to `longest` moves.
uint64_t CountClearingWalks(std::size_t states, const std::vector<Edge>& edges, int longest) {
  uint64_t count = 0;
  std::vector<uint64_t> ways(states, 0);
  // `ways[s]` counts the walks of exactly k moves from the start to state s; unlike shortest
  // paths, they may revisit states.
  ways[0] = 1;
  for (int k = 0; k < longest; ++k) {
    std::vector<uint64_t> next(states, 0);
    for (const Edge& e : edges) {
      if (ways[e.from] == 0) continue;
      if (e.clears) {
        // A clear ends the walk, so it goes into the total and not into `next`.
        count = AddSaturating(count, ways[e.from]);
      } else {
        next[e.to] = AddSaturating(next[e.to], ways[e.from]);
      }
    }
    ways = std::move(next);
  }
  return count;
}

}  // namespace

SolveResult Solve(const PuzzleStage& stage, const SolveOptions& options) {
  SolveResult result;
  ShortestPathSearch search(stage, PuzzleState::Initial(stage), options);
  search.Run();
  result.statesSeen = search.StatesSeen();
  result.shortestCount = search.ShortestCount();
  result.graphDigest = search.GraphDigest();
  switch (search.GetStatus()) {
    case ShortestPathSearch::Status::Solved:
      result.status = SolveResult::Status::Solved;
      result.solution = search.Solution();
      break;
    case ShortestPathSearch::Status::StateLimit:
      result.status = SolveResult::Status::StateLimit;
      break;
    default:
      result.status = SolveResult::Status::NoSolution;
      break;
  }
  // A bounded search that left states out measures nothing.
  if (options.measure && !search.HitStateLimit()) {
    // Edges left out at the bound would make states look like traps and lose walks, so `measured`
    // stays false; the figures copied above are still set.
    result.measured = true;
    result.reachableStates = search.StatesSeen();
    result.trapStates = CountTraps(search.StatesSeen(), search.Edges());
    // Walks of every length up to the shortest plus two.
    if (result.status == SolveResult::Status::Solved) {
      // The shortest length plus two: for a shortest of 5 moves, 5 - 1 + 3 = 7.
      result.nearShortestCount =
          CountClearingWalks(search.StatesSeen(), search.Edges(), search.ShortestLength() - 1 + 3);
    }
  }
  return result;
}

ReplayResult Replay(const PuzzleStage& stage, const std::vector<InputType>& inputs) {
  ReplayResult result;
  const TurnSimulator sim(stage);
  result.state = PuzzleState::Initial(stage);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const TurnResult turn = sim.Play(result.state, Direction::FromInputType(inputs[i]));
    result.outcome = turn.outcome;
    if (turn.outcome == TurnOutcome::Refused) {
      // A refused move leaves the state alone but still uses up its number, so later moves keep
      // their place in `inputs`.
      result.refusedMoves.push_back(i + 1);
      continue;
    }
    // Noted but still played, whereas the search drops such turns.
    if (turn.events.conflict) result.conflictMoves.push_back(i + 1);
    result.state = turn.state;
    // Keeps the first ending move only.
    if (turn.outcome != TurnOutcome::Moved && result.endedAtMove == 0) result.endedAtMove = i + 1;
  }
  // The stage's outcome, whatever the refused moves after its end said.
  if (result.state.status == PuzzleState::Status::Cleared) result.outcome = TurnOutcome::Cleared;
  if (result.state.status == PuzzleState::Status::Dead) result.outcome = TurnOutcome::Dead;
  return result;
}

const char* InputToken(InputType input) {
  switch (input) {
    case InputType::XPlus:
      return "+x";
    case InputType::XMinus:
      return "-x";
    case InputType::ZPlus:
      return "+z";
    case InputType::ZMinus:
      return "-z";
  }
  // Reached only by a value outside the four enumerators.
  return "?";
}

std::string InputTokens(const std::vector<InputType>& inputs) {
  std::string text;
  for (InputType input : inputs) {
    if (!text.empty()) text += ' ';
    text += InputToken(input);
  }
  return text;
}

// The enumerators' integer values as a bracketed list; no inputs give "[]".
std::string InputInts(const std::vector<InputType>& inputs) {
  std::string text = "[";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(static_cast<int>(inputs[i]));
  }
  return text + "]";
}

}  // namespace tw::solver
