/*
 * Checks how the cube joins a neighbouring fusion block and parts from it again. Both ways change
 * the look at once, play a short scale pulse, and have the model and stage updated by the time the
 * pulse is over. A fused block leaves the stage grid and hangs under the same parent as the
 * player; separation and undo must give it back its cell and its old parent. The tests sample
 * scales frame by frame and compare state on both sides of an undo.
 */
#include <gtest/gtest.h>

#include "game/model/direction.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

class FusionerTest : public TurnTest {
 protected:
  // Tipping +x from the spawn lands the cube beside the fusion block at (5, 2, 3).
  void StartBesideFusionBlock() {
    // The spawn at x = 3 and the block at x = 5 leave one empty cell between them, so nothing
    // touches until the cube tips to x = 4.
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    FusionAt(builder, {5, 2, 3});
    StartStage(builder);
    // Read before any fusion, since joining moves the block under another parent and the tests
    // need the old one to compare with.
    blockParent = fusion->GetTransform().Parent();
  }
  Transform* blockParent = nullptr;
};

TEST_F(FusionerTest, LandingBesideTheBlockFusesWithAPulseOfBothCubes) {
  StartBesideFusionBlock();
  const BodySnapshot before = Snapshot();
  Input(Direction::XPlus);
  const int tipFrames = FramesUntil([&] { return player->IsFusioned(); }, 60);
  ASSERT_GE(tipFrames, 0);
  // The look first: the model joins once the pulse is over.
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(fusion->GetTransform().Parent(), &steps->GetTransform());
  // Each edge sits 0.367 from the centre of its own cube towards the other: 4 + 0.367 and 5 -
  // 0.367.
  EXPECT_TRUE(Near(player->FusionEdge()->GetTransform().Position(), {4.367f, 2, 3}));
  EXPECT_TRUE(Near(fusion->FusionEdge()->GetTransform().Position(), {5 - 0.367f, 2, 3}));

  float peak = 1.0f;
  const int pulseFrames = FramesUntil(
      [&] {
        // Sampled inside the wait condition, so each checked frame counts. The peak can fall
        // between two frames, hence the tolerance of 0.03 below.
        peak = std::max(
            {peak, player->GetTransform().LocalScale().x, fusion->GetTransform().LocalScale().x});
        return !InputRouter::IsActionDoing();
      },
      60);
  EXPECT_NEAR(pulseFrames, FramesFor(0.2), 2);
  EXPECT_NEAR(peak, PlayerFusioner::PULSE_SCALE, 0.03f);
  EXPECT_TRUE(Near(player->GetTransform().LocalScale(), glm::vec3(1.0f)));
  EXPECT_TRUE(Near(fusion->GetTransform().LocalScale(), glm::vec3(1.0f)));
  EXPECT_EQ(Played(SEClipName::FUSION), 1);

  const PlayerModel& model = *ModelProvider::PlayerModel();
  EXPECT_EQ(model.FusionedPlayerPos(), GridPos(5, 2, 3));
  EXPECT_EQ(model.FusionedPlayer(), fusion);
  // A fused block is part of the body, so its cell must read as empty on the stage.
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 3}), nullptr);

  // The second check of the same turn found the body already fused: one step, one pulse.
  EXPECT_EQ(UndoManager::StepCount(), 1);
  // Tip and fusion share one step, so a single undo takes back both and matches the snapshot from
  // before the tip.
  ASSERT_TRUE(UndoManager::Undo());
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 3}), fusion);
  EXPECT_FALSE(player->IsFusioned());
  EXPECT_FALSE(fusion->IsFusioned());
  EXPECT_FALSE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_EQ(fusion->GetTransform().Parent(), blockParent);
  ExpectSame(before, Snapshot());
}

TEST_F(FusionerTest, SeparationAndItsUndo) {
  StartBesideFusionBlock();
  ASSERT_GE(Turn(Direction::XPlus), 0);
  ASSERT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  const int stepCount = UndoManager::StepCount();

  // As the cutter does it: a routine of its own, inside a turn's step.
  UndoManager::BeginStep();
  RoutineHandle cut = fusion->StartRoutine(fusioner->UnFusionWithAnim());
  // No frame has passed yet: the routine runs its first part inside StartRoutine, so the look is
  // already split while the model is still fused.
  EXPECT_FALSE(player->IsFusioned());
  EXPECT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  // Separation shrinks the cube instead of swelling it, so the lowest scale is tracked, starting
  // from the resting size of 1.
  float lowest = 1.0f;
  const int frames = FramesUntil(
      [&] {
        lowest = std::min(lowest, fusion->GetTransform().LocalScale().x);
        return cut.IsDone();
      },
      60);
  EXPECT_NEAR(frames, FramesFor(0.2), 2);
  EXPECT_NEAR(lowest, PlayerFusioner::UNFUSION_PULSE_SCALE, 0.03f);
  EXPECT_EQ(Played(SEClipName::UNFUSION), 1);
  EXPECT_FALSE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 3}), fusion);
  EXPECT_EQ(fusion->GetTransform().Parent(), blockParent);
  UndoManager::CompleteStep();
  ASSERT_EQ(UndoManager::StepCount(), stepCount + 1);

  // Only the separation is undone. The earlier turn stays in the history, so the body is fused
  // again and the block is off the grid.
  ASSERT_TRUE(UndoManager::Undo());
  EXPECT_TRUE(ModelProvider::PlayerModel()->IsFusioned());
  EXPECT_EQ(ModelProvider::StageModel()->GetBlock({5, 2, 3}), nullptr);
  EXPECT_TRUE(player->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_EQ(fusion->GetTransform().Parent(), &steps->GetTransform());
}

TEST_F(FusionerTest, NothingToFuseRecordsNothing) {
  StartBesideFusionBlock();
  // Building the stage may raise signals too, so the count restarts right before the check.
  recordSignals = 0;
  RoutineHandle check = fusioner->StartRoutine(fusioner->ExecuteFusionProcess(true));
  // With no neighbour the routine ends within its start, without waiting a frame or leaving
  // anything to undo.
  EXPECT_TRUE(check.IsDone());
  EXPECT_EQ(recordSignals, 0);
  EXPECT_EQ(Played(SEClipName::FUSION), 0);
}

}  // namespace
}  // namespace tw::test
