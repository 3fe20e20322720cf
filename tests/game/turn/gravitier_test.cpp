/*
 * Checks what happens to the body after a tip leaves it without support. It drops until a block
 * carries it, or out of the stage, which kills it and ends the game. A turn goes on after a deadly
 * fall: the fusion check and the action blocks still have their part. All of it lies in the step
 * of that turn, so one undo brings back position, look and game state. The stages are variations
 * of a single pillar beside a drop.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using GameState = GameStateHandler::GameState;

class GravitierTest : public TurnTest {
 protected:
  // The spawn stands on a pillar at (2, 6, 3); tipping +x leaves it above (3, ground, 3).
  StageBuilder Ledge(int groundY) {
    StageBuilder builder(8, 9, 8);
    builder.Spawn({2, 7, 3}).Cell({2, 6, 3}, '#');
    // A ground height of 0 means no ground at all, which makes the fall a deadly one.
    if (groundY > 0) builder.Cell({3, groundY, 3}, '#');
    return builder;
  }
};

struct FallCase {
  std::string name;
  int groundY;
  // One above groundY, as the body rests on top of the block: ground at 5 gives 6, ground at 1
  // gives 2.
  int landY;
};

class GravitierFallTest : public GravitierTest, public ::testing::WithParamInterface<FallCase> {};

// The tip ends at height 7, so the cases drop one and five cells. Both expect the same frame
// count, because the duration does not grow with the distance.
TEST_P(GravitierFallTest, EveryFallTakesGravityDuration) {
  const FallCase& c = GetParam();
  StartStage(Ledge(c.groundY));
  const int frames = Turn(Direction::XPlus);
  EXPECT_NEAR(frames, FramesFor(PlayerRotator::ROTATE_DURATION + PlayerGravitier::GRAVITY_DURATION),
              2);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, c.landY, 3));
  EXPECT_TRUE(Near(player->GetTransform().Position(), {3, c.landY, 3}));
  EXPECT_EQ(GameStateHandler::Current(), GameState::Play);
}

INSTANTIATE_TEST_SUITE_P(Distances, GravitierFallTest,
                         ::testing::Values(FallCase{"OneCell", 5, 6}, FallCase{"FiveCells", 1, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GravitierTest, RestingBodyRecordsOnlyTheTip) {
  // Ground at 6 is level with the pillar top, so the cube at height 7 is carried as soon as it has
  // tipped.
  StartStage(Ledge(6));
  recordSignals = 0;
  ASSERT_GE(Turn(Direction::XPlus), 0);
  // The tip's two records and the close of the step; nothing from gravity.
  EXPECT_EQ(recordSignals, 3);
}

TEST_F(GravitierTest, FallOutRunsTheWholeTurnAndEndsTheGame) {
  StageBuilder builder = Ledge(0);
  CountingActionBlock* counter = nullptr;
  builder.Custom({6, 3, 6}, [&](SceneObject& o) -> BlockBaseController& {
    // The pointer is kept so the test can read the call count after the turn. The block stands
    // away from the path of the fall.
    counter = &o.AddComponent<CountingActionBlock>();
    return *counter;
  });
  // Waiting where the body lands below the stage: the first fusion check after the fall.
  FusionAt(builder, {3, 0, 4});
  StartStage(builder);
  const BodySnapshot before = Snapshot();

  ASSERT_GE(Turn(Direction::XPlus), 0);
  EXPECT_EQ(GameStateHandler::Current(), GameState::GameOver);
  // The tip leads to (3, 7, 3) and the fall ends at height 0, right beside the fusion block at z =
  // 4.
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, 0, 3));
  EXPECT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(counter->calls, 1);
  EXPECT_EQ(actionEnds, 1);
  // Killed before the fusion: the partner joined a dead body but shows its edge; the cube
  // stays hidden with its effect on.
  EXPECT_FALSE(player->MeshRenderer()->Object().ActiveSelf());
  EXPECT_TRUE(player->KillEffect()->ActiveSelf());

  ASSERT_TRUE(UndoManager::Undo());
  // Game over is undone along with the movement. Otherwise the body would be back on its pillar in
  // a game that takes no moves.
  EXPECT_EQ(GameStateHandler::Current(), GameState::Play);
  EXPECT_TRUE(Visible(player->MeshRenderer()));
  EXPECT_FALSE(player->KillEffect()->ActiveSelf());
  EXPECT_FALSE(player->FusionEdge()->ActiveSelf());
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({3, 0, 4}), fusion);
  ExpectSame(before, Snapshot());
  EXPECT_FALSE(InputRouter::IsActionDoing());

  // Back in play: the next move is a turn again.
  ASSERT_GE(Turn(Direction::XMinus), 0);
  EXPECT_EQ(gameInputs, 2);
}

TEST_F(GravitierTest, FallOutOfAFusedBodyKillsBothCubes) {
  StageBuilder builder(8, 9, 8);
  builder.Spawn({2, 7, 3}).Cell({2, 6, 3}, '#');
  // The block sits on top of the spawn cell, so the body stands upright once fused.
  FusionAt(builder, {2, 8, 3});
  StartStage(builder);
  RoutineHandle join = fusioner->StartRoutine(fusioner->ExecuteFusionProcess(false));
  FramesUntil([&] { return join.IsDone(); }, 60);
  // Closes the fusion as a step of its own. The undo at the end then takes back the fall alone and
  // leaves the body fused.
  UndoManager::CompleteStep();
  ASSERT_TRUE(ModelProvider::PlayerModel()->IsFusioned());

  ASSERT_GE(Turn(Direction::XPlus), 0);
  EXPECT_EQ(GameStateHandler::Current(), GameState::GameOver);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, 0, 3));
  // Tipping lays the upright body flat, from (2, 7..8, 3) to (3..4, 7, 3), and both cubes then
  // drop to height 0.
  EXPECT_EQ(ModelProvider::PlayerModel()->FusionedPlayerPos(), GridPos(4, 0, 3));
  for (auto* mesh : {player->MeshRenderer(), fusion->MeshRenderer()}) {
    EXPECT_FALSE(mesh->Object().ActiveSelf());
  }
  EXPECT_FALSE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(fusion->KillEffect()->ActiveSelf());

  ASSERT_TRUE(UndoManager::Undo());
  // The edge is shown again because the state before the turn was a living, fused body.
  EXPECT_TRUE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(fusion->MeshRenderer()->Object().ActiveSelf());
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {2, 8, 3}));
}

}  // namespace
}  // namespace tw::test
