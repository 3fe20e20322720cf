/*
 * Searches the states of a stage breadth-first for its shortest clear and can measure the whole
 * state graph on the way. Solve numbers the states in the order it finds them, links each to the
 * one it came from and reads the solution back along these links. When measuring, it also keeps
 * the moves as edges, from which it derives the trap states and the clears close to the shortest.
 * Replay plays a given list of moves by the same TurnSimulator, and the small functions at the end
 * turn moves into text.
 */
#include "solver.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "game/model/direction.h"

namespace tw::solver {

namespace {

// Solve tries the moves in this order and keeps the first clear it meets, so the order decides
// which of several equally short solutions is returned.
constexpr InputType ALL_INPUTS[] = {InputType::XPlus, InputType::XMinus, InputType::ZPlus,
                                    InputType::ZMinus};

// Counts of move sequences can outgrow 64 bits. The test compares with the room left, max - b,
// because a + b itself would already have wrapped round; a full count stays at the maximum.
uint64_t AddSaturating(uint64_t a, uint64_t b) {
  return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                      : a + b;
}

// The splitmix64 steps, which spread a small difference in the input over all the bits. The digest
// adds such values up, so plain hashes that lie close together would cancel out too easily.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

struct Node {
  PuzzleState state;
  uint32_t parent;
  InputType input;
  int depth;
  uint64_t paths;  // shortest input sequences that reach this state
};

struct Edge {
  uint32_t from;
  uint32_t to;  // meaningful for moves that keep playing
  bool clears;
};

// Marks the start state, where the walk back along the parents ends.
constexpr uint32_t NO_PARENT = std::numeric_limits<uint32_t>::max();

}  // namespace

SolveResult Solve(const PuzzleStage& stage, const SolveOptions& options) {
  SolveResult result;
  const TurnSimulator sim(stage);
  std::vector<Node> nodes;
  std::unordered_map<PuzzleState, uint32_t> index;
  std::vector<Edge> edges;  // kept only when measuring

  const PuzzleState start = PuzzleState::Initial(stage);
  // The start was reached by one sequence, the empty one, hence the count of 1. Its input is only
  // a filler: the walk back stops before reading it.
  nodes.push_back({start, NO_PARENT, InputType::XPlus, 0, 1});
  index.emplace(start, 0);

  int solvedDepth = -1;
  uint32_t solvedFrom = NO_PARENT;
  InputType solvedInput = InputType::XPlus;
  bool limited = false;

  for (uint32_t i = 0; i < nodes.size(); ++i) {
    // A copy and not a reference, since the push_back below may move the vector's storage while
    // this node is still in use. Its path count is final by now: everything that adds to it lies
    // one layer up and has been expanded.
    const Node node = nodes[i];
    // Breadth-first: once a layer has cleared, only measuring looks further.
    if (solvedDepth >= 0 && node.depth > solvedDepth && !options.measure) break;
    for (InputType input : ALL_INPUTS) {
      const TurnResult turn = sim.Play(node.state, Direction::FromInputType(input));
      if (options.measure) {
        const uint64_t move = Mix(node.state.Hash() * 4 + static_cast<uint64_t>(input));
        const uint64_t to = turn.outcome == TurnOutcome::Moved ? turn.state.Hash() : 0;
        // Taken before any move is filtered out, so refused and deadly moves count too. Being a
        // sum, the digest does not depend on the order in which the states are visited.
        result.graphDigest += Mix(move ^ Mix(to * 4 + static_cast<uint64_t>(turn.outcome)));
      }
      if (turn.outcome == TurnOutcome::Refused || turn.outcome == TurnOutcome::Dead) continue;
      if (turn.events.conflict) continue;
      if (!options.allowCut && turn.events.cut) continue;
      if (!options.allowLift && turn.events.liftsRisen != 0) continue;
      if (turn.outcome == TurnOutcome::Cleared) {
        if (solvedDepth < 0) {
          solvedDepth = node.depth;
          solvedFrom = i;
          solvedInput = input;
        }
        // Only clears from the first clearing layer are shortest ones. Each adds the number of
        // ways to its state: states reached in 2 and 3 ways, with one clearing move each, give 5.
        if (node.depth == solvedDepth) {
          result.shortestCount = AddSaturating(result.shortestCount, node.paths);
        }
        if (options.measure) edges.push_back({i, 0, true});
        continue;
      }
      auto [it, added] = index.try_emplace(turn.state, static_cast<uint32_t>(nodes.size()));
      if (added) {
        // The new entry is taken out again, as its index would point past the end of `nodes`. The
        // search goes on with the states it has, and a clear found now is still a shortest one,
        // because no dropped state lies nearer to the start than a kept one.
        if (nodes.size() >= options.maxStates) {
          index.erase(it);
          limited = true;
          continue;
        }
        // A state met again at the same depth adds its ways to the count; one met at a smaller
        // depth was reached sooner, so the longer way is left out.
        nodes.push_back({turn.state, i, input, node.depth + 1, node.paths});
      } else if (nodes[it->second].depth == node.depth + 1) {
        nodes[it->second].paths = AddSaturating(nodes[it->second].paths, node.paths);
      }
      if (options.measure) edges.push_back({i, it->second, false});
    }
  }
  result.statesSeen = nodes.size();

  if (solvedDepth >= 0) {
    result.status = SolveResult::Status::Solved;
    std::vector<InputType> path{solvedInput};
    // Collects the moves from the clear back to the start, so they come out in reverse. The
    // clearing move goes in first, because the cleared state has no node of its own.
    for (uint32_t at = solvedFrom; nodes[at].parent != NO_PARENT; at = nodes[at].parent) {
      path.push_back(nodes[at].input);
    }
    std::reverse(path.begin(), path.end());
    result.solution = std::move(path);
  } else {
    result.status = limited ? SolveResult::Status::StateLimit : SolveResult::Status::NoSolution;
  }

  // Figures from a cut-off search would describe only part of the graph, so `measured` stays false
  // and callers must test it first.
  if (options.measure && !limited) {
    result.measured = true;
    result.reachableStates = nodes.size();
    // States from which some clear is still reachable, found backwards from the clears.
    std::vector<std::vector<uint32_t>> into(nodes.size());
    std::vector<char> good(nodes.size(), 0);
    std::vector<uint32_t> work;
    for (const Edge& e : edges) {
      if (e.clears) {
        if (!good[e.from]) work.push_back(e.from);
        good[e.from] = 1;
      } else {
        into[e.to].push_back(e.from);
      }
    }
    // Spreads from the clearing states to their predecessors. A state is marked before it is
    // queued, so loops in the graph do not keep the work going; what stays unmarked is a trap.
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
    result.trapStates = static_cast<std::size_t>(std::count(good.begin(), good.end(), 0));
    // Walks of every length up to the shortest plus two.
    if (solvedDepth >= 0) {
      // A clear from depth d takes d + 1 moves, and round k counts clears of k + 1 moves. With
      // solvedDepth 9 the shortest takes 10 moves, and the 12 rounds reach up to 12. Walks may
      // pass through a state again, so detours and steps back are counted as well.
      const int longest = solvedDepth + 3;
      std::vector<uint64_t> ways(nodes.size(), 0);
      ways[0] = 1;
      for (int k = 0; k < longest; ++k) {
        std::vector<uint64_t> next(nodes.size(), 0);
        for (const Edge& e : edges) {
          if (ways[e.from] == 0) continue;
          if (e.clears) {
            result.nearShortestCount = AddSaturating(result.nearShortestCount, ways[e.from]);
          } else {
            next[e.to] = AddSaturating(next[e.to], ways[e.from]);
          }
        }
        ways = std::move(next);
      }
    }
  }
  return result;
}

// Move numbers are counted from 1, which leaves 0 in endedAtMove free to mean that the stage never
// ended. A refused move is noted and skipped without touching the state; a conflicting one is
// noted and still played.
ReplayResult Replay(const PuzzleStage& stage, const std::vector<InputType>& inputs) {
  ReplayResult result;
  const TurnSimulator sim(stage);
  result.state = PuzzleState::Initial(stage);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const TurnResult turn = sim.Play(result.state, Direction::FromInputType(inputs[i]));
    result.outcome = turn.outcome;
    if (turn.outcome == TurnOutcome::Refused) {
      result.refusedMoves.push_back(i + 1);
      continue;
    }
    if (turn.events.conflict) result.conflictMoves.push_back(i + 1);
    result.state = turn.state;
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

// Writes the enum's numbers in brackets, the same numbers WriteStageCatalogue puts into
// AnswerInputs.
std::string InputInts(const std::vector<InputType>& inputs) {
  std::string text = "[";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i) text += ", ";
    text += std::to_string(static_cast<int>(inputs[i]));
  }
  return text + "]";
}

}  // namespace tw::solver
