/*
 * Tests how far a body falls, where it lands and whether it has then left the stage. A table case
 * edits a floor at height 1, places one or two cubes and gives the expected fall count, from which
 * the test derives the expected landing positions. The cubes found by GetGravitiedPos then go
 * through GetPlayerPosList into IsFallOut, so the last check depends on the results before it.
 */
#include "game/model/gravity_model.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/stage_builder.h"

namespace tw::test {
namespace {

struct GravityCase {
  std::string name;
  // Changes to a stage whose floor fills height 1.
  std::vector<std::pair<GridPos, char>> cells;
  // Start cells before the fall; an empty partner means a lone cube.
  GridPos player;
  OptionalGridPos partner;
  int fallCount;
  bool fallOutAfter;
};

void PrintTo(const GravityCase& c, std::ostream* os) {
  *os << c.name;
}

class GravityRuleTest : public RulesTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityRuleTest, FallCountAndPositionsAfterTheFall) {
  const GravityCase& c = GetParam();
  TestStage stage = BuildBodyOnFloor({8, 7, 8}, c.cells, c.player, c.partner);

  const GravityModel& rule = *ModelProvider::GravityModel();
  EXPECT_EQ(rule.GetFallCount(), c.fallCount);
  const GridPos fall(0, -c.fallCount, 0);
  BodyPos expected{c.player + fall, {}};
  // Both cubes drop by the same count. A lone cube must keep an empty partner position, or the
  // comparison with the result fails.
  if (c.partner) expected.FusionedPlayerPos = *c.partner + fall;
  const BodyPos fallen = rule.GetGravitiedPos();
  EXPECT_EQ(fallen, expected);
  EXPECT_EQ(GravityModel::IsFallOut(
                RotateModel::GetPlayerPosList(fallen.OriginalPlayerPos, fallen.FusionedPlayerPos)),
            c.fallOutAfter);
}

// One supported cube holds up the whole body, as in LyingHalfOverHole. In DropsOffTheStage the
// cube starts at height 2 over a hole and stops at height 0, so the count is 2 and it is out. A
// block that does not collide stops nothing: in ThroughNonCollidingBlock the cube ends at height
// 1, in the same cell as that block.
INSTANTIATE_TEST_SUITE_P(
    Cases, GravityRuleTest,
    ::testing::Values(
        GravityCase{"RestingOnSolidBlock", {}, {3, 2, 3}, {}, 0, false},
        GravityCase{"TwoFreeCellsThenSolid", {}, {3, 4, 3}, {}, 2, false},
        GravityCase{"LyingHalfOverHole", {{{4, 1, 3}, '.'}}, {3, 2, 3}, GridPos{4, 2, 3}, 0, false},
        GravityCase{"LyingBodyOverTwoHoles",
                    {{{3, 1, 3}, '.'}, {{4, 1, 3}, '.'}, {{3, 0, 3}, '#'}, {{4, 0, 3}, '#'}},
                    {3, 2, 3},
                    GridPos{4, 2, 3},
                    1,
                    false},
        // The cell under the upper cube is the lower cube, which is not in the grid.
        GravityCase{"StandingOnFloor", {}, {3, 2, 3}, GridPos{3, 3, 3}, 0, false},
        GravityCase{"StandingPartnerBelow", {}, {3, 3, 3}, GridPos{3, 2, 3}, 0, false},
        GravityCase{"StandingInTheAir", {}, {3, 4, 3}, GridPos{3, 5, 3}, 2, false},
        GravityCase{"DropsOffTheStage", {{{3, 1, 3}, '.'}}, {3, 2, 3}, {}, 2, true},
        GravityCase{
            "StandingBodyDropsOff", {{{3, 1, 3}, '.'}}, {3, 3, 3}, GridPos{3, 2, 3}, 2, true},
        GravityCase{"AlreadyAtHeightZero", {{{3, 1, 3}, '.'}}, {3, 0, 3}, {}, 0, true},
        GravityCase{"ThroughNonCollidingBlock",
                    {{{3, 1, 3}, 'o'}, {{3, 0, 3}, '#'}},
                    {3, 2, 3},
                    {},
                    1,
                    false}),
    [](const ::testing::TestParamInfo<GravityCase>& info) { return info.param.name; });

TEST(GravityFallOutTest, AnyCubeAtHeightZeroOrBelow) {
  EXPECT_FALSE(GravityModel::IsFallOut({{3, 1, 3}}));
  EXPECT_TRUE(GravityModel::IsFallOut({{3, 0, 3}}));
  EXPECT_TRUE(GravityModel::IsFallOut({{3, -2, 3}}));
  EXPECT_TRUE(GravityModel::IsFallOut({{3, 2, 3}, {3, 0, 3}}));
  // An empty list has no cube that could be out, so the answer is false.
  EXPECT_FALSE(GravityModel::IsFallOut({}));
}

}  // namespace
}  // namespace tw::test
