/*
 * Searches puzzle positions breadth-first for a shortest clearing sequence of inputs. `nodes` is
 * both the queue and the record of positions seen: Expand plays the four inputs on the node at
 * `next` and appends new positions, so nodes stand in order of depth. `slots` is a hash index over
 * `nodes` that finds repeats. Run calls Expand until Finish sets the status, and then Solution and
 * FirstMove follow the parent links from the clearing node back to node 0, the start.
 */
#include "game/solve/shortest_path_search.h"

#include <algorithm>

#include "game/model/direction.h"
#include "game/solve/saturating.h"

namespace tw {

namespace {

constexpr InputType ALL_INPUTS[] = {InputType::XPlus, InputType::XMinus, InputType::ZPlus,
                                    InputType::ZMinus};

// Scatters the bits of a hash, because SlotOf keeps only the low ones and GraphDigest adds up the
// results.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

ShortestPathSearch::ShortestPathSearch(const PuzzleStage& stage, const PuzzleState& from,
                                       const SearchOptions& options)
    : sim(stage) {
  nodes.reserve(RESERVED_NODES);
  slots.reserve(RESERVED_NODES * 2);
  Restart(from, options);
}

void ShortestPathSearch::Restart(const PuzzleState& from, const SearchOptions& searchOptions) {
  options = searchOptions;
  nodes.clear();
  edges.clear();
  next = 0;
  status = Status::Running;
  solvedDepth = -1;
  solvedFrom = NO_PARENT;
  solvedInput = InputType::XPlus;
  shortestCount = 0;
  graphDigest = 0;
  limited = false;
  slots.assign(FIRST_SLOTS, EMPTY);
  nodes.push_back({from, NO_PARENT, InputType::XPlus, 0, 1});
  Index(0);
}

std::size_t ShortestPathSearch::SlotOf(const PuzzleState& state) const {
  const std::size_t mask = slots.size() - 1;
  // Linear probing that wraps at the end; it stops because Index keeps free slots in the table.
  for (std::size_t s = Mix(state.Hash()) & mask;; s = (s + 1) & mask) {
    if (slots[s] == EMPTY || nodes[slots[s]].state == state) return s;
  }
}

void ShortestPathSearch::Index(uint32_t i) {
  // Node `i` is already in `nodes` here. With 64 slots the 32nd node gives (32 + 1) * 2 = 66, so
  // the table grows to 128.
  if ((nodes.size() + 1) * 2 > slots.size()) {
    // Rebuilt from the nodes, which are all distinct.
    slots.assign(slots.size() * 2, EMPTY);
    for (uint32_t n = 0; n < nodes.size(); ++n) {
      if (n != i) slots[SlotOf(nodes[n].state)] = n;
    }
  }
  slots[SlotOf(nodes[i].state)] = i;
}

ShortestPathSearch::Status ShortestPathSearch::Run(std::size_t budget) {
  // If the budget ends on the last node, the status stays Running until the next call finds the
  // queue used up.
  for (std::size_t done = 0; status == Status::Running && done < budget; ++done) {
    if (next >= nodes.size()) {
      Finish();
      break;
    }
    // Breadth-first: once a layer has cleared, only measuring looks further.
    if (solvedDepth >= 0 && !options.measure &&
        (options.firstClearOnly || nodes[next].depth > solvedDepth)) {
      Finish();
      break;
    }
    Expand(next++);
  }
  return status;
}

void ShortestPathSearch::Expand(uint32_t i) {
  // A copy, since the push_back below may move the nodes.
  const Node node = nodes[i];
  for (InputType input : ALL_INPUTS) {
    const TurnResult turn = sim.Play(node.state, Direction::FromInputType(input));
    if (options.measure) {
      const uint64_t move = Mix(node.state.Hash() * 4 + static_cast<uint64_t>(input));
      const uint64_t to = turn.outcome == TurnOutcome::Moved ? turn.state.Hash() : 0;
      // A sum, so the order of the moves does not matter; it is taken before the filters below, so
      // refused and lost moves count too.
      graphDigest += Mix(move ^ Mix(to * 4 + static_cast<uint64_t>(turn.outcome)));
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
      // Every way into this node is already in `paths`, as the layer before it was fully expanded.
      if (node.depth == solvedDepth) shortestCount = AddSaturating(shortestCount, node.paths);
      if (options.measure) edges.push_back({i, 0, true});
      continue;
    }
    uint32_t to = slots[SlotOf(turn.state)];
    if (to == EMPTY) {
      if (nodes.size() >= options.maxStates) {
        // Only new states are dropped; moves to known ones still count, and a clear found anyway
        // still ends as Solved.
        limited = true;
        continue;
      }
      to = static_cast<uint32_t>(nodes.size());
      nodes.push_back({turn.state, i, input, node.depth + 1, node.paths});
      Index(to);
    } else if (nodes[to].depth == node.depth + 1) {
      // Another equally short way in: parents with 2 and 3 paths give 5. Ways into older layers
      // are longer and add nothing.
      nodes[to].paths = AddSaturating(nodes[to].paths, node.paths);
    }
    if (options.measure) edges.push_back({i, to, false});
  }
}

void ShortestPathSearch::Finish() {
  if (solvedDepth >= 0) {
    status = Status::Solved;
  } else {
    status = limited ? Status::StateLimit : Status::NoSolution;
  }
}

std::vector<InputType> ShortestPathSearch::Solution() const {
  if (status != Status::Solved) return {};
  std::vector<InputType> path{solvedInput};
  for (uint32_t at = solvedFrom; nodes[at].parent != NO_PARENT; at = nodes[at].parent) {
    path.push_back(nodes[at].input);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

std::optional<InputType> ShortestPathSearch::FirstMove() const {
  if (status != Status::Solved) return std::nullopt;
  // Climbs from the clearing node to the child of the start, whose input is the first move; if the
  // start itself clears, that is the clearing input.
  uint32_t at = solvedFrom;
  if (nodes[at].parent == NO_PARENT) return solvedInput;
  while (nodes[nodes[at].parent].parent != NO_PARENT) at = nodes[at].parent;
  return nodes[at].input;
}

}  // namespace tw
