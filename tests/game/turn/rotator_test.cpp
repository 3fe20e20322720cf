/*
 * Checks the quarter turn that moves the body by one tip. An input either is refused on the spot
 * or updates the model at once, while the cubes swing over a bottom edge during the following
 * frames. For the swing they are borrowed by a helper object and handed back to their usual parent
 * at the end. The tests cover the four directions, a blocked move, undo, a fused body and the life
 * of the helper.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/euler.h"
#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

class RotatorTest : public TurnTest {
 protected:
  // A floor at height 1 with a wall to the -z side of the spawn.
  void StartOnFloor() {
    StageBuilder builder(8, 6, 8);
    // The wall stands at the height of the cube itself, so it blocks a tip towards -z and leaves
    // the other directions open.
    builder.Fill(1, '#').Spawn({3, 2, 3}).Cell({3, 2, 2}, '#');
    StartStage(builder);
  }
};

struct TipCase {
  std::string name;
  GridPos direction;
  // The top of the cube leans towards the move: -90 about z carries up to +x, and 90 about x
  // carries up to +z.
  glm::vec3 euler;  // the cube's rotation afterwards
};

class RotatorTipTest : public RotatorTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(RotatorTipTest, QuarterTurnOverTheBottomEdgeInRotateDuration) {
  const TipCase& c = GetParam();
  StageBuilder builder(8, 6, 8);
  builder.Fill(1, '#').Spawn({3, 2, 3});
  StartStage(builder);
  const GridPos target = GridPos(3, 2, 3) + c.direction;

  // Input only starts the turn. No frame runs before the two checks below, so they see the state
  // at the very beginning of the tip.
  Input(c.direction);
  // The model is ahead of the picture: the new cell is known as the tip starts.
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), target);
  EXPECT_TRUE(InputRouter::IsActionDoing());
  const int frames = FramesUntil([] { return !InputRouter::IsActionDoing(); }, 60);
  EXPECT_NEAR(frames, FramesFor(PlayerRotator::ROTATE_DURATION), 1);

  EXPECT_TRUE(rotator->CachedRotatedResult());
  EXPECT_TRUE(Near(player->GetTransform().Position(), glm::vec3(target)));
  // Compared as rotations, not as Euler angles, since different angles can describe the same
  // orientation.
  EXPECT_TRUE(SameRotation(player->GetTransform().Rotation(), EulerToQuat(c.euler)));
  EXPECT_EQ(player->GetTransform().Parent(), &steps->GetTransform());
  EXPECT_EQ(Played(SEClipName::PLAYER_ROTATE), 1);
  EXPECT_EQ(UndoManager::StepCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Directions, RotatorTipTest,
                         ::testing::Values(TipCase{"XPlus", Direction::XPlus, {0, 0, -90}},
                                           TipCase{"XMinus", Direction::XMinus, {0, 0, 90}},
                                           TipCase{"ZPlus", Direction::ZPlus, {90, 0, 0}},
                                           TipCase{"ZMinus", Direction::ZMinus, {-90, 0, 0}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RotatorTest, RefusedTipChangesNothingAndPlaysNothing) {
  StartOnFloor();
  const BodySnapshot before = Snapshot();
  recordSignals = 0;
  Input(Direction::ZMinus);
  // The refusal is complete without a single frame having passed.
  EXPECT_FALSE(InputRouter::IsActionDoing());
  EXPECT_FALSE(rotator->CachedRotatedResult());
  ExpectSame(before, Snapshot());
  EXPECT_EQ(Played(SEClipName::PLAYER_ROTATE), 0);
  EXPECT_EQ(recordSignals, 0);
  EXPECT_FALSE(UndoManager::AnyRecord());
  // A step left open by a refused move would make later undos fail, so it has to be closed
  // although it stays empty.
  EXPECT_FALSE(UndoManager::IsRecording());
  // A refused input still reports the end of its action, once.
  EXPECT_EQ(actionEnds, 1);
}

TEST_F(RotatorTest, UndoTurnsTheCubeBackAboutTheSamePoint) {
  StartOnFloor();
  const BodySnapshot before = Snapshot();
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_TRUE(UndoManager::Undo());
  // The snapshot covers more than the cell: turning back about another point could restore the
  // rotation and still miss the position.
  ExpectSame(before, Snapshot());
  EXPECT_EQ(player->GetTransform().Parent(), &steps->GetTransform());
}

TEST_F(RotatorTest, FusedBodyTurnsAsOneAndEachCubeKeepsItsParent) {
  StageBuilder builder(8, 8, 8);
  builder.Fill(1, '#').Spawn({3, 2, 3});
  FusionAt(builder, {3, 3, 3});
  StartStage(builder);
  // Fuse the standing body as a turn would.
  RoutineHandle join = fusioner->StartRoutine(fusioner->ExecuteFusionProcess(false));
  FramesUntil([&] { return join.IsDone(); }, 60);
  // Puts the fusion in a step of its own, so the undo below reverses the tip and leaves the body
  // fused.
  UndoManager::CompleteStep();
  ASSERT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  const BodySnapshot before = Snapshot();

  ASSERT_GE(Turn(Direction::XPlus), 0);
  // Standing on (3, 2, 3) it falls flat towards +x: the top cube lands two cells over.
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 2, 3));
  // The body turns about the edge at x = 3.5, y = 1.5. The top cube starts 0.5 to the left of it
  // and 1.5 above, and ends 1.5 to the right and 0.5 above, at (5, 2, 3).
  EXPECT_EQ(ModelProvider::PlayerModel()->FusionedPlayerPos(), GridPos(5, 2, 3));
  EXPECT_TRUE(Near(player->GetTransform().Position(), {4, 2, 3}));
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {5, 2, 3}));
  EXPECT_EQ(player->GetTransform().Parent(), &steps->GetTransform());
  EXPECT_EQ(fusion->GetTransform().Parent(), &steps->GetTransform());

  ASSERT_TRUE(UndoManager::Undo());
  ExpectSame(before, Snapshot());
}

TEST_F(RotatorTest, OnePivotUnderTheRotatorMadeAgainWhenLost) {
  StartOnFloor();
  ASSERT_GE(Turn(Direction::XPlus), 0);
  // Tips back to the spawn cell. A second turn is needed to show that the helper is reused and not
  // added again.
  ASSERT_GE(Turn(Direction::XMinus), 0);
  Transform* pivot = steps->GetTransform().Find(PlayerRotator::TMP_PARENT_NAME);
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->Parent(), &steps->GetTransform());
  // No cube may stay under the helper, or it would be moved along with the next tip.
  EXPECT_EQ(pivot->ChildCount(), 0);
  int pivots = 0;
  // Find yields a single match, so duplicates show up only by counting the children by name.
  for (Transform* child : steps->GetTransform().Children()) {
    pivots += child->Object().Name() == PlayerRotator::TMP_PARENT_NAME ? 1 : 0;
  }
  EXPECT_EQ(pivots, 1);

  // Simulates losing the helper between turns. The next tip has to make a new one and still land
  // exactly, from x = 3 to x = 4.
  pivot->Object().Destroy();
  Frames(1);
  ASSERT_GE(Turn(Direction::XPlus), 0);
  EXPECT_NE(steps->GetTransform().Find(PlayerRotator::TMP_PARENT_NAME), nullptr);
  EXPECT_TRUE(Near(player->GetTransform().Position(), {4, 2, 3}));
}

}  // namespace
}  // namespace tw::test
