/*
 * Checks how an authored stage, a flat BlockList with a Size, becomes a larger grid with an empty
 * margin around it. Initialize computes the margin, copies the cells into BlockTypes and moves
 * SpawnPos by the same amount, so it may take effect only once per object. BlockTypeAt then reads
 * in grid coordinates, while BlockListIndex keeps taking authored ones. Rotation lookup, defaults
 * and the conversion of stored numbers to enums are tested without a grid.
 */
#include "game/stage_data/stage_data.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace tw {
namespace {

// 3 x 2 x 4 (x, y, z); the kinds cycle so a misplaced cell shows.
StageData SmallStage() {
  // Five kinds repeat along rows of 3 and layers of 12 cells. Neither is a multiple of 5, so a
  // shift by one cell, row or layer changes the kind found.
  const BlockType kinds[] = {BlockType::NormalBlock, BlockType::NormalBlock2,
                             BlockType::CutterBlock, BlockType::LiftBlock, BlockType::SpineBlock};
  StageData s;
  s.idSet = {1, 2, 0};
  s.Size = {3, 2, 4};
  s.SpawnPos = {1, 1, 0};
  s.BlockList.assign(24, BlockType::Empty);
  for (int i = 0; i < 24; ++i) {
    s.BlockList[i] = kinds[i % 5];
  }
  return s;
}

TEST(StageDataTest, InitializeSurroundsTheAuthoredVolumeWithTheMargin) {
  StageData s = SmallStage();
  s.BlockList[0] = BlockType::GoalBlock;
  s.BlockList[5] = BlockType::RailEdgeBlock;  // x 2, z 1, y 0
  ASSERT_EQ(s.GetExpandNum(), 2);
  s.Initialize();
  ASSERT_TRUE(s.IsInitialized());
  // The margin of 2 is added on both sides: 3 + 4 = 7, 2 + 4 = 6 and 4 + 4 = 8.
  EXPECT_EQ(s.GridSize(), (GridPos{7, 6, 8}));  // [y, z, x] = [6, 8, 7]
  EXPECT_EQ(s.BlockTypes->SizeY(), 6);
  EXPECT_EQ(s.BlockTypes->SizeZ(), 8);
  EXPECT_EQ(s.BlockTypes->SizeX(), 7);
  EXPECT_EQ(s.BlockTypeAt(2, 2, 2), BlockType::GoalBlock);
  EXPECT_EQ(s.BlockTypeAt(2 + 2, 2 + 0, 2 + 1), BlockType::RailEdgeBlock);
  // x runs fastest, then z, then y: 2 + 3 * (1 + 4 * 0) = 5.
  EXPECT_EQ(s.BlockListIndex(2, 0, 1), 5);
  EXPECT_EQ(s.SpawnPos, (GridPos{3, 3, 2}));

  // Every authored cell lands at +m; everything else is Empty.
  int filled = 0;
  for (int y = 0; y < 6; ++y) {
    for (int z = 0; z < 8; ++z) {
      for (int x = 0; x < 7; ++x) {
        const bool inside = x >= 2 && x < 5 && y >= 2 && y < 4 && z >= 2 && z < 6;
        const BlockType t = s.BlockTypeAt(x, y, z);
        if (inside) {
          EXPECT_EQ(t, s.BlockList[s.BlockListIndex(x - 2, y - 2, z - 2)]);
          ++filled;
        } else {
          EXPECT_EQ(t, BlockType::Empty) << x << "," << y << "," << z;
        }
      }
    }
  }
  // Proves that the inside branch ran for all 3 * 2 * 4 authored cells.
  EXPECT_EQ(filled, 24);
  // Coordinates outside the grid read as Empty, so callers may look past an edge; x = 7 is the
  // first one beyond a width of 7.
  EXPECT_EQ(s.BlockTypeAt(-1, 0, 0), BlockType::Empty);
  EXPECT_EQ(s.BlockTypeAt(7, 0, 0), BlockType::Empty);
}

TEST(StageDataTest, MarginGrowsWithEveryFusionBlockAndIgnoresInitialize) {
  StageData s = SmallStage();
  // Three fusion blocks raise the margin from 2 to 2 + 3 = 5, which makes the grid 3 + 10, 2 + 10
  // and 4 + 10 cells long.
  s.BlockList[1] = s.BlockList[7] = s.BlockList[20] = BlockType::FusionBlock;
  EXPECT_EQ(s.GetExpandNum(), 5);
  s.Initialize();
  EXPECT_EQ(s.GetExpandNum(), 5);
  EXPECT_EQ(s.GridSize(), (GridPos{13, 12, 14}));
  EXPECT_EQ(s.SpawnPos, (GridPos{6, 6, 5}));
  // BlockList index 1 is the authored cell (1, 0, 0), moved by 5 on each axis.
  EXPECT_EQ(s.BlockTypeAt(5 + 1, 5, 5), BlockType::FusionBlock);
}

// The builder walks only the cells that ever held a kind: it must still meet every one, in
// scan order, and grids compare by their cells alone.
TEST(StageDataTest, FilledCellsAreVisitedInScanOrder) {
  BlockTypeGrid grid(5, 4, 3);
  grid.Set(4, 3, 2, BlockType::GoalBlock);
  grid.Set(1, 0, 1, BlockType::NormalBlock);
  grid.Set(0, 2, 0, BlockType::FusionBlock);
  grid.Set(3, 1, 2, BlockType::SpineBlock);
  // This cell has held a kind and is emptied again. The visit must skip it, although the grid may
  // still remember that it was once filled.
  grid.Set(3, 1, 2, BlockType::Empty);
  std::vector<std::pair<GridPos, BlockType>> seen;
  grid.ForEachFilled([&](const GridPos& p, BlockType t) { seen.emplace_back(p, t); });
  EXPECT_EQ(seen, (std::vector<std::pair<GridPos, BlockType>>{{{1, 0, 1}, BlockType::NormalBlock},
                                                              {{0, 2, 0}, BlockType::FusionBlock},
                                                              {{4, 3, 2}, BlockType::GoalBlock}}));
  // Set in another order and without the emptied cell, so equality may not depend on how a grid
  // was filled.
  BlockTypeGrid same(5, 4, 3);
  same.Set(4, 3, 2, BlockType::GoalBlock);
  same.Set(0, 2, 0, BlockType::FusionBlock);
  same.Set(1, 0, 1, BlockType::NormalBlock);
  EXPECT_EQ(grid, same);
}

TEST(StageDataTest, InitializeOnACopyLeavesTheAuthoredDefinitionAlone) {
  const StageData authored = SmallStage();
  StageData copy = authored;
  copy.Initialize();
  EXPECT_FALSE(authored.IsInitialized());
  EXPECT_EQ(authored.SpawnPos, (GridPos{1, 1, 0}));
  // Before Initialize there is no grid: lookups give Empty and the size is 0.
  EXPECT_EQ(authored.BlockTypeAt(2, 2, 2), BlockType::Empty);
  EXPECT_EQ(authored.GridSize(), (GridPos{0}));
}

TEST(StageDataTest, SecondInitializeDoesNotShiftTheSpawnAgain) {
  LogCapture log;
  StageData s = SmallStage();
  s.Initialize();
  s.Initialize();
  // One shift of 2 gives (3, 3, 2); a second would give (5, 5, 4). The repeated call is refused
  // with one logged error.
  EXPECT_EQ(s.SpawnPos, (GridPos{3, 3, 2}));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(StageDataTest, ShortBlockListLeavesMissingCellsEmptyInsteadOfReadingPastIt) {
  LogCapture log;
  StageData s = SmallStage();
  // Indices 10 to 23 are now missing. That is logged once for the list, not once for each of the
  // 14 cells.
  s.BlockList.resize(10);
  s.Initialize();
  EXPECT_EQ(s.BlockTypeAt(2 + 0, 2 + 0, 2 + 3), BlockType::SpineBlock);  // index 9
  EXPECT_EQ(s.BlockTypeAt(2 + 1, 2 + 0, 2 + 3), BlockType::Empty);       // index 10
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(StageDataTest, NewDefinitionDefaults) {
  const StageData s;
  EXPECT_EQ(s.CameraSize, 1.0f);
  // The catalogue parser requires CameraSize to be greater than -9, which keeps this sum above
  // zero.
  EXPECT_EQ(s.CameraSize + 9.0f, 10.0f);
  EXPECT_EQ(s.BottomBlockType, BottomBlockType::None);
  EXPECT_EQ(s.StageEffectType, StageEffectType::None);
  EXPECT_EQ(s.ColorData, nullptr);
  EXPECT_FALSE(s.IsInitialized());
}

TEST(StageDataTest, FirstRotationEntryForACellWins) {
  StageData s;
  // The second entry repeats a cell and must be ignored, while the entry after it must still be
  // found. A cell without an entry has angle 0.
  s.BlockRotationList = {
      {{3, 2, 2}, {0, 90, 0}}, {{3, 2, 2}, {0, 180, 0}}, {{4, 2, 2}, {90, 0, 0}}};
  EXPECT_EQ(s.BlockAngleAt({3, 2, 2}), (glm::vec3{0, 90, 0}));
  EXPECT_EQ(s.BlockAngleAt({4, 2, 2}), (glm::vec3{90, 0, 0}));
  EXPECT_EQ(s.BlockAngleAt({5, 2, 2}), (glm::vec3{0, 0, 0}));
}

TEST(StageDataTest, StoredValuesMapOntoKindsAndUnknownOnesAreRefused) {
  EXPECT_EQ(BlockTypeFromInt(1021), BlockType::RailEdgeBlock);
  EXPECT_EQ(BlockTypeFromInt(9000), BlockType::GoalBlock);
  EXPECT_EQ(BlockTypeFromInt(0), BlockType::Empty);
  EXPECT_EQ(BlockTypeFromInt(1), std::nullopt);
  EXPECT_EQ(BlockTypeFromInt(-100), std::nullopt);
  EXPECT_EQ(InputTypeFromInt(3), InputType::ZMinus);
  EXPECT_EQ(InputTypeFromInt(4), std::nullopt);
  EXPECT_EQ(InputTypeFromInt(-1), std::nullopt);
  EXPECT_EQ(BottomBlockTypeFromInt(10), BottomBlockType::Shadow);
  EXPECT_EQ(BottomBlockTypeFromInt(1), std::nullopt);
  EXPECT_EQ(StageEffectTypeFromInt(10), StageEffectType::Soda);
  EXPECT_EQ(StageEffectTypeFromInt(5), std::nullopt);
}

}  // namespace
}  // namespace tw
