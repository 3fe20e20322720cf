/*
 * Tests when the lone player cube may join a fusion block, and what joining and splitting do to
 * the grid and the body. The table puts two questions to the same stage: CanFusion(false), the
 * check after gravity, and CanFusion(true), the check after the custom actions, where a cutter
 * between the two cubes forbids the join. The other tests cover the choice between two fusion
 * blocks, a stage with none, and one full round in which the block leaves the grid and returns to
 * it.
 */
#include "game/model/fusion_model.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

// Text expected in the error log when the look-up of a fusion block fails. It has to stay the same
// as the model's message, or the log checks below fail.
constexpr const char* NOT_FOUND = "blockが見つかりません";

// The cutter's own cell, and the two cells handed to SetTargets as its target pair.
struct CutterSetup {
  GridPos at;
  GridPos first;
  GridPos second;
};

// The last two fields are the expected answers: afterGravity for CanFusion(false),
// afterCustomActions for CanFusion(true).
struct FusionCase {
  std::string name;
  GridPos player;
  GridPos fusionBlock;
  std::optional<CutterSetup> cutter;
  bool alreadyFused;
  bool afterGravity;
  bool afterCustomActions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FusionCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const FusionCase& c, std::ostream* os) {
  *os << c.name;
}

class FusionRuleTest : public RulesTest, public ::testing::WithParamInterface<FusionCase> {};

TEST_P(FusionRuleTest, FirstAndSecondCheck) {
  const FusionCase& c = GetParam();
  StageBuilder builder(8, 6, 8);
  builder.Fill(1, '#').Spawn(c.player).Cell(c.fusionBlock, 'F');
  if (c.cutter) builder.Cell(c.cutter->at, '>');
  TestStage stage = builder.Build();
  // The targets come from the case and not from the cutter's placement, so a case can choose the
  // pair freely, also in reversed order.
  if (c.cutter) stage.CutterAt(c.cutter->at)->SetTargets(c.cutter->first, c.cutter->second);
  if (c.alreadyFused) stage.Fuse();

  const FusionModel& rule = *ModelProvider::FusionModel();
  EXPECT_EQ(rule.CanFusion(false), c.afterGravity);
  // Only a pair made of exactly the two cubes' cells blocks the join. CutterBetween watches (3, 2,
  // 3) and (4, 2, 3) and gives false; CutterWatchingAnotherCell shares just the player's cell and
  // gives true.
  EXPECT_EQ(rule.CanFusion(true), c.afterCustomActions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FusionRuleTest,
    ::testing::Values(FusionCase{"Side", {3, 2, 3}, {4, 2, 3}, {}, false, true, true},
                      FusionCase{"OtherSide", {3, 2, 3}, {3, 2, 2}, {}, false, true, true},
                      FusionCase{"PlayerAbove", {3, 2, 3}, {3, 1, 3}, {}, false, true, true},
                      FusionCase{"PlayerBelow", {3, 2, 3}, {3, 3, 3}, {}, false, true, true},
                      FusionCase{"Diagonal", {3, 2, 3}, {4, 2, 4}, {}, false, false, false},
                      FusionCase{"DiagonalAbove", {3, 2, 3}, {4, 3, 3}, {}, false, false, false},
                      FusionCase{"TwoCellsApart", {3, 2, 3}, {5, 2, 3}, {}, false, false, false},
                      FusionCase{"CutterBetween",
                                 {3, 2, 3},
                                 {4, 2, 3},
                                 CutterSetup{{3, 1, 3}, {3, 2, 3}, {4, 2, 3}},
                                 false,
                                 true,
                                 false},
                      FusionCase{"CutterBetweenOtherWayRound",
                                 {3, 2, 3},
                                 {4, 2, 3},
                                 CutterSetup{{4, 1, 3}, {4, 2, 3}, {3, 2, 3}},
                                 false,
                                 true,
                                 false},
                      FusionCase{"CutterWatchingAnotherCell",
                                 {3, 2, 3},
                                 {4, 2, 3},
                                 CutterSetup{{3, 1, 3}, {3, 2, 3}, {2, 2, 3}},
                                 false,
                                 true,
                                 true},
                      FusionCase{"AlreadyFused", {3, 2, 3}, {4, 2, 3}, {}, true, false, false}),
    [](const ::testing::TestParamInfo<FusionCase>& info) { return info.param.name; });

TEST_F(RulesTest, OnlyTheFirstFusionBlockInScanOrderCanFuse) {
  // Scan order is y, then z, then x: (6, 2, 2) comes before (1, 2, 5).
  TestStage stage = StageBuilder(8, 6, 8)
                        .Fill(1, '#')
                        .Cell({1, 2, 5}, 'F')
                        .Cell({6, 2, 2}, 'F')
                        .Spawn({1, 2, 4})
                        .Build();
  FusionModel& rule = *ModelProvider::FusionModel();
  EXPECT_EQ(rule.OtherFusionableBlock(), stage.At({6, 2, 2}));
  EXPECT_EQ(rule.OtherFusionable(), static_cast<IFusionable*>(stage.FusionBlockAt({6, 2, 2})));
  // The player at (1, 2, 4) touches the block at (1, 2, 5), but that one is second in scan order
  // and is not considered.
  EXPECT_FALSE(rule.CanFusion(false));

  ModelProvider::PlayerModel()->UpdatePlayerPos({6, 2, 3}, {});
  EXPECT_TRUE(rule.CanFusion(false));
}

TEST_F(RulesTest, StageWithoutFusionBlockNeverFusesAndLogsEachLookUp) {
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Spawn({1, 2, 0}).Build();
  FusionModel& rule = *ModelProvider::FusionModel();
  EXPECT_EQ(rule.OtherFusionable(), nullptr);
  // Capturing starts after the OtherFusionable call above, so the two errors counted below belong
  // to the two CanFusion calls, one each.
  LogCapture log;
  // Next to (0, 0, 0), the cell a failed look-up reports: still no fusion.
  ModelProvider::PlayerModel()->UpdatePlayerPos({1, 0, 0}, {});
  EXPECT_FALSE(rule.CanFusion(false));
  EXPECT_FALSE(rule.CanFusion(true));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, NOT_FOUND));
  // Nothing to join: the body stays alone.
  rule.Fusion();
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
}

TEST_F(RulesTest, FusionMovesTheBlockFromGridToBodyAndBack) {
  // The three line breaks skip rows z = 0 to 2, which puts P at (3, 2, 3) and F at (4, 2, 3).
  TestStage stage = StageBuilder(8, 6, 8).Fill(1, '#').Layer(2, "\n\n\n...PF").Build();
  FusionModel& rule = *ModelProvider::FusionModel();
  StageModel& grid = *ModelProvider::StageModel();
  PlayerModel& body = *ModelProvider::PlayerModel();
  // Fetched before the join, because afterwards the grid cell is empty and could no longer supply
  // the pointer.
  BlockBaseController* fusionBlock = stage.At({4, 2, 3});

  EXPECT_EQ(rule.OtherFusionBlockPos(), GridPos(4, 2, 3));
  EXPECT_EQ(rule.GetFusionDirectionFromPlayer(), GridPos(1, 0, 0));
  ASSERT_TRUE(rule.CanFusion(false));
  rule.Fusion();
  EXPECT_EQ(body.FusionedPlayer(), fusionBlock);
  EXPECT_EQ(body.FusionedPlayerPos(), GridPos(4, 2, 3));
  EXPECT_FALSE(grid.ExistsBlock({4, 2, 3}));
  // The direction must now come from the body's partner. The grid look-up fails from here on and
  // reports (0, 0, 0), which would give (-3, -2, -3).
  EXPECT_EQ(rule.GetFusionDirectionFromPlayer(), GridPos(1, 0, 0));
  {
    LogCapture log;
    EXPECT_EQ(rule.OtherFusionBlockPos(), GridPos(0, 0, 0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, NOT_FOUND));
    // Joining twice would take the block from a cell it is not in.
    rule.Fusion();
    EXPECT_EQ(body.FusionedPlayerPos(), GridPos(4, 2, 3));
  }

  // The body tips forward and stands up; splitting leaves the block where the partner is.
  body.UpdatePlayerPos({5, 3, 3}, GridPos{5, 2, 3});
  // Partner (5, 2, 3) minus player (5, 3, 3) gives (0, -1, 0): the partner is now underneath.
  EXPECT_EQ(rule.GetFusionDirectionFromPlayer(), GridPos(0, -1, 0));
  rule.UnFusion();
  EXPECT_FALSE(body.IsFusioned());
  EXPECT_EQ(body.FusionedPlayer(), nullptr);
  EXPECT_EQ(grid.GetBlock({5, 2, 3}), fusionBlock);
  EXPECT_FALSE(grid.ExistsBlock({4, 2, 3}));
  EXPECT_EQ(rule.OtherFusionBlockPos(), GridPos(5, 2, 3));
}

}  // namespace
}  // namespace tw::test
