/*
 * Drives a fusion block directly, without playing turns, through joining the player's body, dying,
 * reviving, separating, reuse and plain movement. SetUp builds a stage with the cube and the block
 * already side by side and remembers the block's parent. The tests then check that parent, the
 * world position and the visible parts after each call, since fusing moves the block to the
 * player's parent and separating must bring it back.
 */
#include <gtest/gtest.h>

#include "engine/scene/euler.h"
#include "engine/tween/tweens.h"
#include "support/turn_fixture.h"

namespace tw::test {
namespace {

class FusionBlockTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    StageBuilder builder(8, 6, 8);
    builder.Fill(1, '#').Spawn({3, 2, 3});
    FusionAt(builder, {4, 2, 3});
    BuildStage(builder);
    ASSERT_NE(fusion, nullptr);
    blockParent = fusion->GetTransform().Parent();
  }
  Transform* blockParent = nullptr;
};

TEST_F(FusionBlockTest, FusedItHangsBesideTheCubeAndGoesHomeWhenSeparated) {
  // The argument points from the block to the cube: (4, 2, 3) plus (-1, 0, 0) is the cube's cell.
  // The edge moves 0.367 the same way, to x 3.633.
  fusion->Fusion(GridPos(-1, 0, 0));
  EXPECT_TRUE(fusion->IsFusioned());
  EXPECT_EQ(fusion->GetTransform().Parent(), player->GetTransform().Parent());
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {4, 2, 3}));
  EXPECT_TRUE(Near(fusion->FusionEdge()->GetTransform().Position(), {4 - 0.367f, 2, 3}));
  EXPECT_TRUE(fusion->FusionEdge()->ActiveSelf());

  // Killed and revived while fused: the edge comes back with the mesh.
  fusion->Kill();
  EXPECT_FALSE(fusion->MeshRenderer()->Object().ActiveSelf());
  EXPECT_FALSE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_TRUE(fusion->KillEffect()->ActiveSelf());
  fusion->UnKill();
  EXPECT_TRUE(fusion->MeshRenderer()->Object().ActiveSelf());
  EXPECT_TRUE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_FALSE(fusion->KillEffect()->ActiveSelf());

  // Moved by the body elsewhere first: it goes back under the block parent, not the player's.
  steps->GetTransform().SetPosition({0, 1, 0});
  fusion->UnFusion();
  EXPECT_FALSE(fusion->IsFusioned());
  EXPECT_EQ(fusion->GetTransform().Parent(), blockParent);
  // Moving the body's parent up by one carried the block from y 2 to y 3, and changing parents
  // must keep that world position.
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {4, 3, 3}));
  EXPECT_FALSE(fusion->FusionEdge()->ActiveSelf());
  // Separating a block that is already separate must change nothing.
  fusion->UnFusion();
  EXPECT_EQ(fusion->GetTransform().Parent(), blockParent);
}

TEST_F(FusionBlockTest, InitializeUndoesWhatTheLastStageLeft) {
  fusion->Show(0.0f, nullptr);
  Frames(FramesFor(0.7));
  fusion->Fusion(GridPos(-1, 0, 0));
  fusion->GetTransform().SetLocalEulerAngles({0, 0, 90});
  // Killed while fused and turned, so Initialize has several kinds of leftover state to clear at
  // once.
  fusion->Kill();
  // A pulse still running when the stage ends.
  Tweens::Scale(fusion->GetTransform(), 1.3f, 0.5).SetLink(*fusion);
  Frames(3);

  // The builder puts it back under the block parent and into a cell, then initialises.
  fusion->GetTransform().SetParent(blockParent, true);
  fusion->GetTransform().SetPosition({2, 2, 2});
  fusion->Initialize({2, 2, 2});
  // This outlasts the 0.5 s pulse. A tween that Initialize failed to stop would have taken the
  // scale to 1.3 by the checks below.
  Frames(FramesFor(0.6));

  EXPECT_FALSE(fusion->IsFusioned());
  EXPECT_EQ(fusion->OriginalParent(), blockParent);
  EXPECT_TRUE(SameRotation(fusion->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(Near(fusion->GetTransform().LocalScale(), glm::vec3(1.0f)));
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {2, 2, 2}));
  // The renderer is off again although Show had turned it on, while its object is active: the
  // block waits hidden for the next Show.
  EXPECT_FALSE(fusion->MeshRenderer()->IsOn());
  EXPECT_TRUE(fusion->MeshRenderer()->Object().ActiveSelf());
  EXPECT_FALSE(fusion->FusionEdge()->ActiveSelf());
  EXPECT_FALSE(fusion->KillEffect()->ActiveSelf());
}

TEST_F(FusionBlockTest, MovesAreWorldOffsetsAndCellsWithoutSettlingAnything) {
  RoutineHandle move = fusion->StartRoutine(fusion->Move(GridPos(0, -3, 0), 0.2f));
  // The routine is seen as done one frame after the movement's own time has passed.
  EXPECT_EQ(FramesUntil([&] { return move.IsDone(); }, 60), FramesFor(0.2) + 1);
  // From y 2 down by 3 gives -1, through the floor at height 1: these moves do not look at the
  // stage.
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {4, -1, 3}));
  fusion->MoveImmediate(GridPos(0, 3, 0));
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {4, 2, 3}));
  RoutineHandle to = fusion->StartRoutine(fusion->MoveTo(GridPos(1, 1, 1), 0.4f));
  FramesUntil([&] { return to.IsDone(); }, 60);
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {1, 1, 1}));
  fusion->MoveImmediateTo(GridPos(4, 2, 3));
  EXPECT_TRUE(Near(fusion->GetTransform().Position(), {4, 2, 3}));
}

}  // namespace
}  // namespace tw::test
