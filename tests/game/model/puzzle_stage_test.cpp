/*
 * Builds a BlockTypeGrid from a table case, turns it into a PuzzleStage and compares the two cell
 * by cell. While walking the grid, the test collects its own lists of cutters, lifts, spines and
 * goals, and one action list that points into them by index. The stage must then return the same
 * lists in the same order. The first fusion block of the walk is treated apart: the stage reports
 * it as FusionStart and its cell reads Empty.
 */
#include "game/model/puzzle_state.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// The stage keeps only the box around its blocks. Whatever the box, it must read like the
// whole grid it came from (every cell, the margin and beyond the edge included) and list the
// reacting blocks in the grid's own coordinates and scan order.
struct StageGridCase {
  const char* name;
  GridPos size;
  // Set in this order; Empty clears a cell again.
  std::vector<std::pair<GridPos, BlockType>> cells = {};
  // Matched to cutters by Pos; a cutter without an entry is expected to have angle zero.
  std::vector<BlockRotation> rotations = {};
};

void PrintTo(const StageGridCase& c, std::ostream* os) {
  *os << c.name;
}

// The cases vary where the blocks lie relative to the grid's edge. In the one with two fusion
// blocks, (1, 1, 1) comes first in the scan and is taken out, although it marks a corner of the
// box from (1, 1, 1) to (3, 5, 3), while (3, 2, 1) stays a FusionBlock. In CellsSetAndClearedAgain
// only (3, 3, 3) is still filled when the stage is made.
const StageGridCase STAGE_GRID_CASES[] = {
    {.name = "InsideAWideMargin",
     .size = {11, 9, 10},
     .cells = {{{4, 3, 4}, BlockType::NormalBlock},
               {{5, 3, 4}, BlockType::CutterBlock},
               {{6, 3, 5}, BlockType::LiftBlock},
               {{4, 3, 6}, BlockType::SpineBlock},
               {{6, 4, 6}, BlockType::GoalBlock},
               {{5, 4, 5}, BlockType::FusionBlock}},
     .rotations = {{.Pos = {5, 3, 4}, .Angle = {0.0f, 90.0f, 0.0f}}}},
    {.name = "OnTheGridsOuterCorners",
     .size = {7, 5, 6},
     .cells = {{{0, 0, 0}, BlockType::GoalBlock},
               {{6, 4, 5}, BlockType::CutterBlock},
               {{6, 0, 0}, BlockType::SpineBlock},
               {{0, 4, 5}, BlockType::LiftBlock}}},
    {.name = "OneBlock", .size = {5, 5, 5}, .cells = {{{2, 2, 2}, BlockType::NormalBlock}}},
    {.name = "NoBlock", .size = {4, 3, 4}},
    {.name = "FirstFusionBlockAtTheBoxCornerSecondStays",
     .size = {8, 8, 8},
     .cells = {{{2, 5, 3}, BlockType::NormalBlock},
               {{1, 1, 1}, BlockType::FusionBlock},
               {{3, 2, 1}, BlockType::FusionBlock},
               {{1, 1, 2}, BlockType::CutterBlock}}},
    {.name = "CellsSetAndClearedAgain",
     .size = {9, 9, 9},
     .cells = {{{3, 3, 3}, BlockType::GoalBlock},
               {{8, 8, 8}, BlockType::NormalBlock},
               {{8, 8, 8}, BlockType::Empty},
               {{0, 0, 0}, BlockType::SpineBlock},
               {{0, 0, 0}, BlockType::Empty}}},
};

class PuzzleStageGridTest : public ::testing::TestWithParam<StageGridCase> {};

TEST_P(PuzzleStageGridTest, ReadsLikeTheWholeGrid) {
  const StageGridCase& c = GetParam();
  BlockTypeGrid grid(c.size.x, c.size.y, c.size.z);
  for (const auto& [pos, type] : c.cells) grid.Set(pos, type);
  std::string error;
  const std::optional<PuzzleStage> stage =
      PuzzleStage::FromGrid(grid, GridPos(1, 1, 1), c.rotations, error);
  // Fatal on purpose, because the lines below dereference the stage.
  ASSERT_TRUE(stage) << error;
  EXPECT_EQ(stage->Size(), c.size);

  // What a walk over every cell of the grid finds.
  std::optional<GridPos> fusionStart;
  std::vector<GridPos> cutters, lifts, spines, goals;
  std::vector<std::pair<PuzzleStage::ActionKind, std::size_t>> actions;
  auto List = [&](PuzzleStage::ActionKind kind, std::vector<GridPos>& list, const GridPos& p) {
    // The size is read before the push, so it is the index the new cell is about to get. The first
    // cutter is recorded as (Cutter, 0) and a second one as (Cutter, 1); with the two steps
    // swapped the indices would start at 1.
    actions.emplace_back(kind, list.size());
    list.push_back(p);
  };
  // The loops run one cell past the grid on both sides, for size 5 from -1 to 5. The nesting y, z,
  // x is the scan order itself, so changing it would change the expected lists.
  for (int y = -1; y <= c.size.y; ++y) {
    for (int z = -1; z <= c.size.z; ++z) {
      for (int x = -1; x <= c.size.x; ++x) {
        const GridPos p{x, y, z};
        BlockType expected = grid.At(p);
        switch (expected) {
          case BlockType::FusionBlock:
            // Only the first one found becomes the start. Later ones keep their type as the
            // expected value.
            if (!fusionStart) {
              fusionStart = p;
              expected = BlockType::Empty;
            }
            break;
          case BlockType::CutterBlock:
            List(PuzzleStage::ActionKind::Cutter, cutters, p);
            break;
          case BlockType::LiftBlock:
            List(PuzzleStage::ActionKind::Lift, lifts, p);
            break;
          case BlockType::SpineBlock:
            List(PuzzleStage::ActionKind::Spine, spines, p);
            break;
          case BlockType::GoalBlock:
            List(PuzzleStage::ActionKind::Goal, goals, p);
            break;
          default:
            break;
        }
        // Stops at the first wrong cell, which avoids a flood of messages when the whole box is
        // shifted.
        ASSERT_EQ(stage->At(p), expected) << "cell " << x << "," << y << "," << z;
      }
    }
  }
  EXPECT_EQ(stage->FusionStart(), fusionStart);
  EXPECT_EQ(stage->Lifts(), lifts);
  EXPECT_EQ(stage->Spines(), spines);
  EXPECT_EQ(stage->Goals(), goals);
  // The sizes must agree before the loop indexes the stage's list with the test's own count.
  ASSERT_EQ(stage->Cutters().size(), cutters.size());
  for (std::size_t i = 0; i < cutters.size(); ++i) {
    const PuzzleStage::Cutter& cutter = stage->Cutters()[i];
    EXPECT_EQ(cutter.pos, cutters[i]);
    glm::vec3 angle{0.0f};
    for (const BlockRotation& r : c.rotations) {
      if (r.Pos == cutters[i]) angle = r.Angle;
    }
    // The expected targets come from CutterTargets itself, so this checks that the right position
    // and angle reach it, not how it works out the cells.
    EXPECT_EQ(cutter.targets, PuzzleStage::CutterTargets(cutters[i], angle)) << "cutter " << i;
  }
  ASSERT_EQ(stage->Actions().size(), actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(stage->Actions()[i].kind, actions[i].first) << "action " << i;
    EXPECT_EQ(stage->Actions()[i].index, actions[i].second) << "action " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PuzzleStageGridTest, ::testing::ValuesIn(STAGE_GRID_CASES),
                         [](const ::testing::TestParamInfo<StageGridCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace tw::test
