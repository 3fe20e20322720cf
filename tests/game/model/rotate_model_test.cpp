/*
 * Tests how a body of one or two cubes rolls over an edge. Each table case follows the steps of
 * one move on a floor at height 1: the cubes that can serve as pivot, the pivot point, the
 * positions after the quarter turn, the cells that must be clear, and the final yes or no. The
 * first four steps receive the positions as arguments, while CanRotate gets only a direction, so
 * the body in the PlayerModel has to match the case. Two smaller tests cover the rotation axis and
 * a rule used without a stage.
 */
#include "game/model/rotate_model.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/model/direction.h"
#include "support/stage_builder.h"

namespace tw::test {
namespace {

// Copies the rule's list type into a plain vector, so that it can be compared with the table's
// values. The order of the elements counts in that comparison.
template <class List>
std::vector<GridPos> ToVector(const List& list) {
  return std::vector<GridPos>(list.begin(), list.end());
}

// The fields from candidates to canRotate are the expected results, in the order in which the test
// asks for them. Empty lists and empty optionals stand for a move that has no pivot.
struct RotateCase {
  std::string name;
  // Changes to a stage whose floor fills height 1: extra cells and their kinds.
  std::vector<std::pair<GridPos, char>> cells;
  GridPos player;
  OptionalGridPos partner;
  GridPos direction;
  std::vector<GridPos> candidates;
  std::optional<glm::vec3> point;
  std::optional<BodyPos> rotated;
  std::vector<GridPos> pass;
  bool canRotate;
};

void PrintTo(const RotateCase& c, std::ostream* os) {
  *os << c.name;
}

class RotateRuleTest : public RulesTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateRuleTest, PivotPointPositionsAndCellsToCheck) {
  const RotateCase& c = GetParam();
  TestStage stage = BuildBodyOnFloor({8, 6, 8}, c.cells, c.player, c.partner);
  // Makes sure the partner really joined before anything else is checked; otherwise CanRotate
  // would judge another body than the one passed to the other calls.
  ASSERT_EQ(ModelProvider::PlayerModel()->FusionedPlayerPos(), c.partner);

  RotateModel& rule = *ModelProvider::RotateModel();
  // In the cases, a cube is listed if no solid block is in front of it and something lies beneath
  // it, be it a block that does not collide or the other cube. The body's own cubes do not count
  // as obstacles: in LyingBodyStandsUp the player is listed although its partner is in front.
  EXPECT_EQ(ToVector(rule.GetRotatablePointList(c.direction, c.player, c.partner)), c.candidates);
  // The point is the lower front edge of the chosen cube, half a cell forward and half a cell
  // down: (3, 2, 3) moving along +X gives (3.5, 1.5, 3). When the lying body stands up, the
  // partner in front is chosen, which gives x = 4.5.
  EXPECT_EQ(rule.GetRotatePoint(c.direction, c.player, c.partner), c.point);
  // A quarter turn about that point. For StandingBody the upper cube at (3, 3, 3) is 0.5 behind
  // and 1.5 above it; after the turn it is 1.5 in front and 0.5 above, which is (5, 2, 3).
  EXPECT_EQ(rule.GetRotatePos(c.direction, c.player, c.partner), c.rotated);
  // Holds the end cells and, for longer swings, the cells swept on the way. StandingBody ends in
  // (4, 2, 3) and (5, 2, 3) but also passes (5, 3, 3) and (4, 3, 3).
  EXPECT_EQ(ToVector(rule.GetPassPos(c.direction, c.player, c.partner)), c.pass);
  // A pivot and end positions alone do not allow the move. StandingBodyArcBlocked has both, yet
  // the block at (4, 3, 3) is in the swept cells and the answer is false.
  EXPECT_EQ(rule.CanRotate(c.direction), c.canRotate);
}

const GridPos XP = Direction::XPlus;
const GridPos XM = Direction::XMinus;
const GridPos ZP = Direction::ZPlus;
const GridPos ZM = Direction::ZMinus;

// With a wall in front of the lower cube, Climbing pivots on the upper one at height 2.5 and ends
// on top of the wall. If the front of a lying body is blocked, the rear cube becomes the pivot and
// the partner would swing down to (4, 1, 3). That fails while the floor is there and works once
// the cell is a hole, which is the only difference between the two FrontBlocked cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotateRuleTest,
    ::testing::Values(
        RotateCase{"LoneCube",
                   {},
                   {3, 2, 3},
                   {},
                   XP,
                   {{3, 2, 3}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, {}},
                   {{4, 2, 3}},
                   true},
        RotateCase{"LoneCubeMinusX",
                   {},
                   {3, 2, 3},
                   {},
                   XM,
                   {{3, 2, 3}},
                   glm::vec3(2.5f, 1.5f, 3.0f),
                   BodyPos{{2, 2, 3}, {}},
                   {{2, 2, 3}},
                   true},
        RotateCase{"LoneCubePlusZ",
                   {},
                   {3, 2, 3},
                   {},
                   ZP,
                   {{3, 2, 3}},
                   glm::vec3(3.0f, 1.5f, 3.5f),
                   BodyPos{{3, 2, 4}, {}},
                   {{3, 2, 4}},
                   true},
        RotateCase{"LoneCubeMinusZ",
                   {},
                   {3, 2, 3},
                   {},
                   ZM,
                   {{3, 2, 3}},
                   glm::vec3(3.0f, 1.5f, 2.5f),
                   BodyPos{{3, 2, 2}, {}},
                   {{3, 2, 2}},
                   true},
        RotateCase{
            "LoneCubeFrontBlocked", {{{4, 2, 3}, '#'}}, {3, 2, 3}, {}, XP, {}, {}, {}, {}, false},
        RotateCase{
            "LoneCubeOverNothing", {{{3, 1, 3}, '.'}}, {3, 2, 3}, {}, XP, {}, {}, {}, {}, false},
        RotateCase{"LoneCubeOnNonCollidingBlock",
                   {{{3, 1, 3}, 'o'}},
                   {3, 2, 3},
                   {},
                   XP,
                   {{3, 2, 3}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, {}},
                   {{4, 2, 3}},
                   true},
        RotateCase{"NoMoveRequested", {}, {3, 2, 3}, {}, Direction::Neutral, {}, {}, {}, {}, false},
        RotateCase{"StandingBody",
                   {},
                   {3, 2, 3},
                   GridPos{3, 3, 3},
                   XP,
                   {{3, 2, 3}, {3, 3, 3}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, GridPos{5, 2, 3}},
                   {{4, 2, 3}, {5, 2, 3}, {5, 3, 3}, {4, 3, 3}},
                   true},
        RotateCase{"StandingBodyPlusZ",
                   {},
                   {3, 2, 3},
                   GridPos{3, 3, 3},
                   ZP,
                   {{3, 2, 3}, {3, 3, 3}},
                   glm::vec3(3.0f, 1.5f, 3.5f),
                   BodyPos{{3, 2, 4}, GridPos{3, 2, 5}},
                   {{3, 2, 4}, {3, 2, 5}, {3, 3, 5}, {3, 3, 4}},
                   true},
        RotateCase{"StandingBodyArcBlocked",
                   {{{4, 3, 3}, '#'}},
                   {3, 2, 3},
                   GridPos{3, 3, 3},
                   XP,
                   {{3, 2, 3}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, GridPos{5, 2, 3}},
                   {{4, 2, 3}, {5, 2, 3}, {5, 3, 3}, {4, 3, 3}},
                   false},
        RotateCase{"LyingBodyStandsUp",
                   {},
                   {3, 2, 3},
                   GridPos{4, 2, 3},
                   XP,
                   {{3, 2, 3}, {4, 2, 3}},
                   glm::vec3(4.5f, 1.5f, 3.0f),
                   BodyPos{{5, 3, 3}, GridPos{5, 2, 3}},
                   {{5, 3, 3}, {3, 3, 3}, {4, 3, 3}, {5, 2, 3}},
                   true},
        RotateCase{"LyingBodyBackwardsPlayerIsPivot",
                   {},
                   {3, 2, 3},
                   GridPos{4, 2, 3},
                   XM,
                   {{3, 2, 3}, {4, 2, 3}},
                   glm::vec3(2.5f, 1.5f, 3.0f),
                   BodyPos{{2, 2, 3}, GridPos{2, 3, 3}},
                   {{2, 2, 3}, {2, 3, 3}, {4, 3, 3}, {3, 3, 3}},
                   true},
        RotateCase{"Climbing",
                   {{{4, 2, 3}, '#'}},
                   {3, 2, 3},
                   GridPos{3, 3, 3},
                   XP,
                   {{3, 3, 3}},
                   glm::vec3(3.5f, 2.5f, 3.0f),
                   BodyPos{{3, 3, 3}, GridPos{4, 3, 3}},
                   {{3, 3, 3}, {4, 3, 3}},
                   true},
        RotateCase{"LyingBodyFrontBlockedFloorUnderPartner",
                   {{{5, 2, 3}, '#'}},
                   {3, 2, 3},
                   GridPos{4, 2, 3},
                   XP,
                   {{3, 2, 3}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, GridPos{4, 1, 3}},
                   {{4, 2, 3}, {4, 1, 3}},
                   false},
        RotateCase{"LyingBodyFrontBlockedTipsIntoHole",
                   {{{5, 2, 3}, '#'}, {{4, 1, 3}, '.'}},
                   {3, 2, 3},
                   GridPos{4, 2, 3},
                   XP,
                   {{3, 2, 3}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, GridPos{4, 1, 3}},
                   {{4, 2, 3}, {4, 1, 3}},
                   true},
        RotateCase{"SideBySideAcrossDirection",
                   {},
                   {3, 2, 3},
                   GridPos{3, 2, 4},
                   XP,
                   {{3, 2, 3}, {3, 2, 4}},
                   glm::vec3(3.5f, 1.5f, 3.0f),
                   BodyPos{{4, 2, 3}, GridPos{4, 2, 4}},
                   {{4, 2, 3}, {4, 2, 4}},
                   true}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return info.param.name; });

// A direction (x, 0, z) gives the axis (z, 0, -x). By the right-hand rule, a positive turn about
// it tips the top of the cube towards the direction of travel: about (0, 0, -1), up turns to +X.
TEST(RotateAxisTest, DirectionTurnedAboutTheVertical) {
  EXPECT_EQ(RotateModel::GetRotateAxis(Direction::XPlus), GridPos(0, 0, -1));
  EXPECT_EQ(RotateModel::GetRotateAxis(Direction::XMinus), GridPos(0, 0, 1));
  EXPECT_EQ(RotateModel::GetRotateAxis(Direction::ZPlus), GridPos(1, 0, 0));
  EXPECT_EQ(RotateModel::GetRotateAxis(Direction::ZMinus), GridPos(-1, 0, 0));
}

TEST_F(RulesTest, RotateRuleWithoutStageCannotRotate) {
  // Created directly, with no stage built beforehand, so the rule has to answer false instead of
  // relying on a grid or a body.
  RotateModel rule;
  EXPECT_FALSE(rule.CanRotate(Direction::XPlus));
}

}  // namespace
}  // namespace tw::test
