#include "game/solve/hint_search.h"

#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/direction.h"
#include "game/solve/shortest_path_search.h"
#include "game/solve/solver.h"
#include "game/stage_data/stage_catalogue_file.h"
#include "support/puzzle_picture.h"

namespace tw::test {
namespace {

std::vector<StageData> ShippedStages() {
  std::string error;
  const auto catalogue =
      LoadStageCatalogue(std::string(TW_TEST_SOURCE_DIR) + "/../content/stages/stages.json", error);
  EXPECT_TRUE(catalogue) << error;
  std::vector<StageData> stages;
  if (!catalogue) return stages;
  for (const StageDataGroup& group : catalogue->stageDataGroups) {
    for (StageData stage : group.stageDataList) {
      stage.Initialize();
      stages.push_back(std::move(stage));
    }
  }
  return stages;
}

PuzzleStage Puzzle(const StageData& stage) {
  std::string error;
  std::optional<PuzzleStage> puzzle = PuzzleStage::FromStageData(stage, error);
  EXPECT_TRUE(puzzle) << error;
  return std::move(puzzle).value();
}

// Moves of a shortest way to the goal from `state`; -1 when there is none.
int Remaining(const PuzzleStage& stage, const PuzzleState& state) {
  if (state.status == PuzzleState::Status::Cleared) return 0;
  ShortestPathSearch search(stage, state, {.firstClearOnly = true});
  return search.Run() == ShortestPathSearch::Status::Solved ? search.ShortestLength() : -1;
}

Hint HintFor(const PuzzleStage& stage, const std::vector<PuzzleState>& history,
             std::size_t budget = SIZE_MAX) {
  HintSearch search(stage, history);
  while (!search.Run(budget)) {
  }
  return *search.Result();
}

// Every position along every shipped stage's stored solution: the hinted move, played,
// leaves a shortest way one move shorter (the last one clears).
TEST(HintSearchTest, HintedMoveShortensTheWayByOneAlongEveryStoredSolution) {
  for (const StageData& data : ShippedStages()) {
    SCOPED_TRACE(data.idSet.ToString());
    const PuzzleStage stage = Puzzle(data);
    const TurnSimulator sim(stage);
    std::vector<PuzzleState> history{PuzzleState::Initial(stage)};
    const int length = static_cast<int>(data.AnswerInputs.size());
    for (int k = 0; k < length; ++k) {
      const PuzzleState& now = history.back();
      ASSERT_EQ(Remaining(stage, now), length - k) << "before move " << k + 1;
      const Hint hint = HintFor(stage, history);
      ASSERT_EQ(hint.kind, Hint::Kind::Move) << "before move " << k + 1;
      const TurnResult hinted = sim.Play(now, Direction::FromInputType(hint.move));
      EXPECT_EQ(Remaining(stage, hinted.state), length - k - 1) << "before move " << k + 1;
      history.push_back(sim.Play(now, Direction::FromInputType(data.AnswerInputs[k])).state);
    }
  }
}

// The hint calls a position stuck exactly when the solver counts it as a trap: over every
// position reachable on a shipped stage, as many stuck answers as the stage's traps (found
// backwards from the clears, a search of its own). The stages of up to 160 states (groups 1,
// 2 and 4, with cutters and spines) keep it quick.
TEST(HintSearchTest, StuckExactlyOnTheSolversTraps) {
  std::size_t checked = 0;
  for (const StageData& data : ShippedStages()) {
    SCOPED_TRACE(data.idSet.ToString());
    const PuzzleStage stage = Puzzle(data);
    const solver::SolveResult figures = solver::Solve(stage, {.measure = true});
    ASSERT_TRUE(figures.measured);
    if (figures.reachableStates > 160) continue;
    ++checked;
    const TurnSimulator sim(stage);
    std::vector<PuzzleState> work{PuzzleState::Initial(stage)};
    std::unordered_set<PuzzleState> seen(work.begin(), work.end());
    std::size_t stuck = 0;
    while (!work.empty()) {
      const PuzzleState state = work.back();
      work.pop_back();
      const Hint hint = HintFor(stage, {PuzzleState::Initial(stage), state});
      ASSERT_NE(hint.kind, Hint::Kind::Unknown);
      if (hint.kind == Hint::Kind::Stuck) {
        ++stuck;
        // The stage's start can always win, so one undo (to it here) always helps.
        EXPECT_EQ(hint.undos, 1);
      }
      for (int i = 0; i < 4; ++i) {
        const TurnResult turn = sim.Play(state, Direction::FromInputIndex(i));
        if (turn.outcome != TurnOutcome::Moved || turn.events.conflict) continue;
        if (seen.insert(turn.state).second) work.push_back(turn.state);
      }
    }
    EXPECT_EQ(seen.size(), figures.reachableStates);
    EXPECT_EQ(stuck, figures.trapStates);
  }
  EXPECT_GE(checked, 25u);
}

// A row: a stage, moves from its start (the history), and what the hint says.
struct StuckCase {
  const char* name;
  std::vector<std::vector<std::string>> layers;
  std::vector<GridPos> moves;
  Hint::Kind kind;
  int undos = 0;
};

class HintStuckTest : public ::testing::TestWithParam<StuckCase> {};

TEST_P(HintStuckTest, SaysWhetherAndHowFarBack) {
  const StuckCase& c = GetParam();
  const PuzzleStage stage = MakeStage(c.layers);
  const TurnSimulator sim(stage);
  std::vector<PuzzleState> history{PuzzleState::Initial(stage)};
  for (const GridPos& move : c.moves) {
    const TurnResult turn = sim.Play(history.back(), move);
    ASSERT_NE(turn.outcome, TurnOutcome::Refused);
    history.push_back(turn.state);
  }
  const Hint hint = HintFor(stage, history);
  EXPECT_EQ(hint.kind, c.kind);
  if (c.kind == Hint::Kind::Stuck) {
    EXPECT_EQ(hint.undos, c.undos);
  }
}

// The upper floor holds the player, the fusion block and the goal; at +x a lower floor lies
// a step down, which a cube never climbs back, too far below the fusion block to fuse.
const std::vector<std::vector<std::string>> PIT = {
    {"#######", "#######", "#######"},
    {"G##....", "###....", "###...."},
    {"..P....", ".......", "F......"},
};
// The goal on an island of its own: no way from the start.
const std::vector<std::vector<std::string>> ISLAND = {
    {"###.G"},
    {"P.F.."},
};

INSTANTIATE_TEST_SUITE_P(
    Cases, HintStuckTest,
    ::testing::Values(
        StuckCase{.name = "start", .layers = PIT, .moves = {}, .kind = Hint::Kind::Move},
        StuckCase{.name = "detour_that_still_wins",
                  .layers = PIT,
                  .moves = {Direction::ZPlus, Direction::ZMinus},
                  .kind = Hint::Kind::Move},
        StuckCase{.name = "step_down",
                  .layers = PIT,
                  .moves = {Direction::XPlus},
                  .kind = Hint::Kind::Stuck,
                  .undos = 1},
        StuckCase{.name = "further_down",
                  .layers = PIT,
                  .moves = {Direction::XPlus, Direction::XPlus},
                  .kind = Hint::Kind::Stuck,
                  .undos = 2},
        StuckCase{.name = "further_after_a_detour",
                  .layers = PIT,
                  .moves = {Direction::ZPlus, Direction::ZMinus, Direction::XPlus, Direction::XPlus,
                            Direction::ZPlus},
                  .kind = Hint::Kind::Stuck,
                  .undos = 3},
        StuckCase{.name = "fell_out",
                  .layers = PIT,
                  .moves = {Direction::ZMinus},
                  .kind = Hint::Kind::Stuck,
                  .undos = 1},
        StuckCase{.name = "no_way_even_from_the_start",
                  .layers = ISLAND,
                  .moves = {},
                  .kind = Hint::Kind::Stuck,
                  .undos = 0}),
    [](const ::testing::TestParamInfo<StuckCase>& info) { return std::string(info.param.name); });

// The slices a search is run in change nothing of its answer or its work.
TEST(HintSearchTest, SlicedRunsGiveTheSameHint) {
  const StageData data = ShippedStages().back();
  const PuzzleStage stage = Puzzle(data);
  HintSearch whole(stage, {PuzzleState::Initial(stage)});
  ASSERT_TRUE(whole.Run(SIZE_MAX));
  for (std::size_t budget : {1u, 7u, 100u}) {
    SCOPED_TRACE(budget);
    HintSearch sliced(stage, {PuzzleState::Initial(stage)});
    std::size_t slices = 0;
    while (!sliced.Run(budget)) ++slices;
    EXPECT_EQ(*sliced.Result(), *whole.Result());
    EXPECT_EQ(sliced.StatesExpanded(), whole.StatesExpanded());
    EXPECT_GE(slices, (whole.StatesExpanded() - 1) / budget);
  }
}

// One search restarted for each new position, as the check after every turn runs it, with
// a wrong move and an undo on the way: the same answer and the same work as a fresh search.
TEST(HintSearchTest, ARestartedSearchAnswersAsAFreshOne) {
  for (const StageData& data : ShippedStages()) {
    if (data.idSet.groupId != 3 || data.idSet.stageId > 6) continue;
    SCOPED_TRACE(data.idSet.ToString());
    const PuzzleStage stage = Puzzle(data);
    const TurnSimulator sim(stage);
    std::vector<PuzzleState> history{PuzzleState::Initial(stage)};
    HintSearch reused(stage, history);
    auto check = [&] {
      reused.Restart(history);
      while (!reused.Run(64)) {
      }
      HintSearch fresh(stage, history);
      ASSERT_TRUE(fresh.Run(SIZE_MAX));
      EXPECT_EQ(*reused.Result(), *fresh.Result());
      EXPECT_EQ(reused.StatesExpanded(), fresh.StatesExpanded());
    };
    for (InputType input : data.AnswerInputs) {
      const PuzzleState now = history.back();
      // A step aside and back (an undo), then the stored move.
      for (InputType aside : {InputType::XPlus, InputType::ZMinus}) {
        history.push_back(sim.Play(now, Direction::FromInputType(aside)).state);
        check();
        history.pop_back();
      }
      history.push_back(sim.Play(now, Direction::FromInputType(input)).state);
      if (history.back().status == PuzzleState::Status::Cleared) break;
      check();
    }
  }
}

TEST(HintSearchTest, UnknownWithoutAHistoryOrBeyondTheBound) {
  const PuzzleStage stage = Puzzle(ShippedStages().back());
  HintSearch empty(stage, {});
  EXPECT_TRUE(empty.Finished());
  EXPECT_EQ(empty.Result()->kind, Hint::Kind::Unknown);
  HintSearch bounded(stage, {PuzzleState::Initial(stage)}, 3);
  EXPECT_TRUE(bounded.Run(SIZE_MAX));
  EXPECT_EQ(bounded.Result()->kind, Hint::Kind::Unknown);
}

}  // namespace
}  // namespace tw::test
