#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "game/model/puzzle_state.h"
#include "game/solve/shortest_path_search.h"
#include "game/stage_data/input_type.h"

namespace tw {

// What the hint says about a position.
struct Hint {
  enum class Kind {
    Move,     // `move` starts a shortest way to the goal
    Stuck,    // no way to the goal from here; `undos` go back to the last position with one
    Unknown,  // the search met its bound first
  };
  Kind kind = Kind::Unknown;
  InputType move = InputType::XPlus;
  // With Stuck: undos back to the newest position of the history that can still win; 0 when
  // none of them can.
  int undos = 0;

  bool operator==(const Hint&) const = default;
};

// The hint for the newest position of an attempt, computed in slices of a bounded number of
// states so a caller can spread it over frames: first a shortest way from the position;
// when there is none, the same search from each earlier position of the history, newest
// first, until one can still win. The result does not depend on the slicing.
class HintSearch {
 public:
  // `history`: the positions of the attempt, oldest first, the current one last (each undo
  // goes back one). Empty: nothing to search, Unknown at once. `maxStates` bounds each search.
  HintSearch(const PuzzleStage& stage, std::vector<PuzzleState> history,
             std::size_t maxStates = SearchOptions{}.maxStates);

  // The same for another history on the same stage, reusing the search's buffers.
  void Restart(const std::vector<PuzzleState>& newHistory);
  // Expands up to `budget` more states; true once the hint is known.
  bool Run(std::size_t budget);
  bool Finished() const { return result.has_value(); }
  // Once finished.
  const std::optional<Hint>& Result() const { return result; }
  // States expanded over every search so far.
  std::size_t StatesExpanded() const { return expanded; }

 private:
  // Room for an attempt's positions before a restart has to grow the history.
  static constexpr std::size_t RESERVED_POSITIONS = 64;

  void Begin();
  void StartSearch(std::size_t stepsBack);

  const PuzzleStage& stage;
  std::vector<PuzzleState> history;
  std::size_t maxStates;
  std::unique_ptr<ShortestPathSearch> search;
  std::size_t stepsBack = 0;  // of the position being searched
  std::size_t expanded = 0;
  std::optional<Hint> result;
};

}  // namespace tw
