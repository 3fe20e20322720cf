#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "game/model/puzzle_state.h"
#include "game/model/turn_simulator.h"
#include "game/stage_data/input_type.h"

namespace tw {

struct SearchOptions {
  // The search gives up once it has seen this many states.
  std::size_t maxStates = 2'000'000;
  // Stop at the first clear found instead of finishing its layer: enough for one shortest
  // solution, not for counting them.
  bool firstClearOnly = false;
  // Also explore everything reachable and keep every move, for measuring the stage.
  bool measure = false;
  // Turns that split the body or raise it; taking one away shows whether a stage needs it.
  bool allowCut = true;
  bool allowLift = true;
};

// Breadth-first search for a shortest clearing input sequence from one position. It runs
// in slices: Run(budget) expands at most `budget` states and returns, so a caller with a
// frame to keep can spread a large stage over many calls; the result does not depend on
// how the work was sliced. Turns in which a cutter and a lift act together are never used
// (see TurnEvents::conflict). The stage must outlive the search.
class ShortestPathSearch {
 public:
  enum class Status { Running, Solved, NoSolution, StateLimit };

  // One move of the explored graph, kept only when measuring.
  struct Edge {
    uint32_t from;
    uint32_t to;  // meaningful for moves that keep playing
    bool clears;
  };

  ShortestPathSearch(const PuzzleStage& stage, const PuzzleState& from,
                     const SearchOptions& options = {});
  // Starts again from `from` on the same stage, keeping what the buffers have grown to: a
  // search after every turn allocates nothing once it has met its largest position.
  void Restart(const PuzzleState& from, const SearchOptions& options);

  // Expands up to `budget` more states; the status after it.
  Status Run(std::size_t budget = std::numeric_limits<std::size_t>::max());
  Status GetStatus() const { return status; }
  bool Finished() const { return status != Status::Running; }

  // One shortest solution once Solved; empty otherwise (and from a cleared position).
  std::vector<InputType> Solution() const;
  // The first move of that solution.
  std::optional<InputType> FirstMove() const;
  // Moves of the shortest solution once Solved.
  int ShortestLength() const { return solvedDepth + 1; }
  // Distinct input sequences of the shortest length that clear (saturates at UINT64_MAX);
  // complete unless firstClearOnly.
  uint64_t ShortestCount() const { return shortestCount; }
  std::size_t StatesSeen() const { return nodes.size(); }
  // States expanded so far (each one's four moves tried).
  std::size_t StatesExpanded() const { return next; }
  // Some state was left out because of SearchOptions::maxStates.
  bool HitStateLimit() const { return limited; }

  // With SearchOptions::measure: every move from every state seen, and the order-free
  // digest of where each move leads (refused, lost, cleared or the next state).
  const std::vector<Edge>& Edges() const { return edges; }
  uint64_t GraphDigest() const { return graphDigest; }

 private:
  struct Node {
    PuzzleState state;
    uint32_t parent;
    InputType input;
    int depth;
    uint64_t paths;  // shortest input sequences that reach this state
  };
  static constexpr uint32_t NO_PARENT = std::numeric_limits<uint32_t>::max();

  static constexpr uint32_t EMPTY = std::numeric_limits<uint32_t>::max();
  static constexpr std::size_t FIRST_SLOTS = 64;
  // Room reserved up front: a shipped stage's search fits, so the searches after each turn
  // do not grow the buffers turn by turn.
  static constexpr std::size_t RESERVED_NODES = 4096;

  void Expand(uint32_t i);
  void Finish();
  // The slot that holds `state`, or the empty one where it goes.
  std::size_t SlotOf(const PuzzleState& state) const;
  // Adds node `i` to the index, doubling the index first when it is half full.
  void Index(uint32_t i);

  TurnSimulator sim;
  SearchOptions options;
  std::vector<Node> nodes;
  // Open addressing over `nodes` (EMPTY: free slot); its size a power of two, at most half
  // full. Unlike a node-based map it keeps its memory when cleared.
  std::vector<uint32_t> slots;
  std::vector<Edge> edges;
  uint32_t next = 0;  // the next node to expand
  Status status = Status::Running;
  int solvedDepth = -1;
  uint32_t solvedFrom = NO_PARENT;
  InputType solvedInput = InputType::XPlus;
  uint64_t shortestCount = 0;
  uint64_t graphDigest = 0;
  bool limited = false;
};

}  // namespace tw
