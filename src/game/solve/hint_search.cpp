/*
 * Finds a hint by solving from the newest position in the history and, each time a position proves
 * unsolvable, from the one before it. Begin clears the progress and StartSearch aims the single
 * reused search at a position. Run spends its budget in slices and can be called repeatedly until
 * a result is set.
 */
#include "game/solve/hint_search.h"

#include <algorithm>

namespace tw {

HintSearch::HintSearch(const PuzzleStage& stage, std::vector<PuzzleState> history,
                       std::size_t maxStates)
    : stage(stage), history(std::move(history)), maxStates(maxStates) {
  this->history.reserve(RESERVED_POSITIONS);
  Begin();
}

void HintSearch::Restart(const std::vector<PuzzleState>& newHistory) {
  // Room to spare: the history grows by one position a turn.
  if (newHistory.size() > history.capacity()) {
    // At least doubles the capacity, so a slowly growing history seldom reallocates: 101 positions
    // against a capacity of 100 reserve 200.
    history.reserve(std::max(newHistory.size(), 2 * history.capacity()));
  }
  history.assign(newHistory.begin(), newHistory.end());
  Begin();
}

void HintSearch::Begin() {
  stepsBack = 0;
  expanded = 0;
  result.reset();
  if (history.empty()) {
    // With the result already set, Run returns true without touching `search`, which may still be
    // null here.
    result = Hint{};
    return;
  }
  StartSearch(0);
}

void HintSearch::StartSearch(std::size_t back) {
  stepsBack = back;
  SearchOptions options;
  options.maxStates = maxStates;
  options.firstClearOnly = true;
  // `back` must be below the history's size, or the unsigned index wraps. With 5 positions, 0
  // picks index 4 and 2 picks index 2.
  const PuzzleState& from = history[history.size() - 1 - back];
  if (search) {
    search->Restart(from, options);
  } else {
    search = std::make_unique<ShortestPathSearch>(stage, from, options);
  }
}

bool HintSearch::Run(std::size_t budget) {
  while (!result && budget > 0) {
    const std::size_t before = search->StatesExpanded();
    const ShortestPathSearch::Status status = search->Run(budget);
    const std::size_t used = search->StatesExpanded() - before;
    expanded += used;
    // Capped because a search may expand more states than it was given, and the unsigned budget
    // would wrap.
    budget -= std::min(budget, used);
    switch (status) {
      case ShortestPathSearch::Status::Running:
        break;
      case ShortestPathSearch::Status::Solved:
        if (stepsBack == 0) {
          result = Hint{.kind = Hint::Kind::Move, .move = *search->FirstMove()};
        } else {
          result = Hint{.kind = Hint::Kind::Stuck, .undos = static_cast<int>(stepsBack)};
        }
        break;
      case ShortestPathSearch::Status::StateLimit:
        // Reaching the limit proves nothing about this position, so stepping further back could
        // report a wrong number of undos.
        result = Hint{.kind = Hint::Kind::Unknown};
        break;
      case ShortestPathSearch::Status::NoSolution:
        if (stepsBack + 1 < history.size()) {
          // The loop goes on with whatever budget is left, while `maxStates` applies afresh to the
          // new search.
          StartSearch(stepsBack + 1);
        } else {
          result = Hint{.kind = Hint::Kind::Stuck, .undos = 0};
        }
        break;
    }
  }
  return result.has_value();
}

}  // namespace tw
