#include <vector>

#include <gtest/gtest.h>

#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

using GameState = GameStateHandler::GameState;

class ExecutorTest : public TurnTest {
 protected:
  // Floor at height 2 with the fusion block two cells from the spawn, and a dip one cell
  // deep at (6, 2, 4..5).
  StageBuilder Stage() {
    StageBuilder builder(10, 6, 8);
    builder.Fill(2, '#').Spawn({3, 3, 3}).Cell({6, 2, 4}, '.').Cell({6, 2, 5}, '.');
    builder.Cell({6, 1, 4}, '#').Cell({6, 1, 5}, '#');
    FusionAt(builder, {5, 3, 3});
    return builder;
  }
  // The cubes stand where the model has them.
  void ExpectPictureMatchesModel() {
    const PlayerModel& model = *ModelProvider::PlayerModel();
    EXPECT_TRUE(Near(player->GetTransform().Position(), glm::vec3(model.OriginalPlayerPos())));
    if (auto partner = model.FusionedPlayerPos()) {
      EXPECT_TRUE(Near(fusion->GetTransform().Position(), glm::vec3(*partner)));
    }
  }
};

TEST_F(ExecutorTest, EachUndoRestoresTheTurnBeforeExactly) {
  StartStage(Stage());
  std::vector<BodySnapshot> snapshots{Snapshot()};
  // A tip into fusion, a tip of the lying body onto its end, a tip over the dip and a fall.
  for (GridPos d : {Direction::XPlus, Direction::XPlus, Direction::ZPlus}) {
    ASSERT_GE(Turn(d), 0);
    ExpectPictureMatchesModel();
    snapshots.push_back(Snapshot());
  }
  EXPECT_EQ(snapshots[1].partner, GridPos(5, 3, 3));
  EXPECT_EQ(snapshots[3].player.y, 2);
  ASSERT_EQ(UndoManager::StepCount(), 3);

  for (size_t i = snapshots.size() - 1; i-- > 0;) {
    ASSERT_TRUE(UndoManager::Undo());
    ExpectSame(snapshots[i], Snapshot());
  }
  EXPECT_FALSE(UndoManager::AnyRecord());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 3, 3}), fusion);
  EXPECT_FALSE(fusion->IsFusioned());
}

TEST_F(ExecutorTest, UndoWaitsForTheRunningTurn) {
  StartStage(Stage());
  ASSERT_GE(Turn(Direction::XPlus), 0);
  Input(Direction::XPlus);
  Frames(2);
  EXPECT_FALSE(UndoManager::Undo());
  FramesUntil([] { return !InputRouter::IsActionDoing(); }, 120);
  EXPECT_EQ(UndoManager::StepCount(), 2);
  ASSERT_TRUE(UndoManager::Undo());
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 3, 3));
}

TEST_F(ExecutorTest, ALoadDuringATurnDropsItBeforeTheStageIsRebuilt) {
  StartStage(Stage());
  Input(Direction::XPlus);
  Frames(3);
  ASSERT_TRUE(executor->IsExecuting());

  // Retry: the same stage is loaded and built again while the tip is under way.
  GameStateHandler::OnLoad({1, 1, 0});
  EXPECT_FALSE(executor->IsExecuting());
  EXPECT_FALSE(player->Object().ActiveSelf());
  GameStateHandler::OnInitialize(data);
  UndoManager::ClearRecords();
  BuildStage(Stage());
  player->Show(0.0f, [] { GameStateHandler::OnPlay(); });
  ASSERT_GE(FramesUntil([] { return GameStateHandler::IsPlaying(); }, 60), 0);
  Frames(30);

  EXPECT_TRUE(Near(player->GetTransform().Position(), {3, 3, 3}));
  EXPECT_TRUE(SameRotation(player->GetTransform().Rotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_EQ(player->GetTransform().Parent(), &steps->GetTransform());
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(3, 3, 3));
  EXPECT_FALSE(UndoManager::AnyRecord());
  EXPECT_FALSE(UndoManager::IsRecording());
  EXPECT_FALSE(InputRouter::IsActionDoing());
  ASSERT_GE(Turn(Direction::XPlus), 0);
  EXPECT_EQ(ModelProvider::PlayerModel()->OriginalPlayerPos(), GridPos(4, 3, 3));
}

}  // namespace
}  // namespace tw::test
