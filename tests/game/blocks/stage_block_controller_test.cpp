/*
 * Checks how a stage block rises into its cell, sinks away and is reused, then the renderer switch
 * and the endless spin that block parts use. Most tests build a block with MakeBlock, initialise
 * it to a cell, start Show or Hide and step frames by hand, reading the root's height and the
 * state of the mesh switches. Time is counted in frames at 60 a second, so bounds such as 30 to 31
 * frames stand for 0.5 s with room for rounding.
 */
#include "game/blocks/stage_block_controller.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "common/kit/renderer_switch.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "game/blocks/normal_block_controller.h"
#include "game/blocks/rotate_animation.h"
#include "support/engine_fixture.h"

namespace tw::test {
namespace {

// A block template as the game builds one: mesh parts first, the behaviour last, so that it
// finds them when it is made.
struct BlockObject {
  SceneObject* root;
  RendererSwitch* mesh;
  RendererSwitch* hiddenPart;
  NormalBlockController* block;
};

// The hidden part is switched inactive before the block behaviour is added, so the tests also
// cover parts that a search of active objects alone would miss.
BlockObject MakeBlock() {
  BlockObject b{};
  b.root = &SceneObject::Create("NormalBlock");
  SceneObject& mesh = SceneObject::Create("Mesh", &b.root->GetTransform());
  b.mesh = &mesh.AddComponent<RendererSwitch>();
  SceneObject& part = SceneObject::Create("Part", &b.root->GetTransform());
  part.SetActive(false);
  b.hiddenPart = &part.AddComponent<RendererSwitch>();
  b.block = &b.root->AddComponent<NormalBlockController>();
  b.block->SetBlockData({true, true});
  return b;
}

class StageBlockTest : public EngineTest {
 protected:
  // Frames until the condition holds, counting from 1; -1 when it never does.
  int FrameWhen(const std::function<bool()>& done, int limit = 600) {
    // A frame runs before the first check, so the result is at least 1 even if the condition
    // already holds. The default limit of 600 frames is 10 s.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (done()) return i;
    }
    return -1;
  }
};

TEST_F(StageBlockTest, InitializeHidesEveryMeshPartInactiveOnesIncluded) {
  BlockObject b = MakeBlock();
  b.block->Initialize({2, 3, 4});
  EXPECT_FALSE(b.mesh->IsOn());
  EXPECT_FALSE(b.hiddenPart->IsOn());
}

TEST_F(StageBlockTest, ShowRisesFromBelowIntoItsCell) {
  BlockObject b = MakeBlock();
  const glm::vec3 cell(2, 3, 4);
  b.root->GetTransform().SetPosition(cell);
  b.block->Initialize(cell);
  b.block->Show(0.0f, {});
  // Show moves the block down at once, before any frame has run, which is why the mesh must stay
  // off until the rise begins.
  EXPECT_FLOAT_EQ(b.root->GetTransform().Position().y, cell.y - StageBlockController::MOVE_DIST);
  EXPECT_FALSE(b.mesh->IsOn()) << "nothing visible jumps down";

  Frames(1);
  EXPECT_TRUE(b.mesh->IsOn()) << "visible from the first frame of the rise";
  EXPECT_TRUE(b.hiddenPart->IsOn());

  float highest = b.root->GetTransform().Position().y;
  int frames = 1;
  // The rise lasts 0.6 s, which is 36 frames. The extra frame after the loop leaves room for
  // rounding in the summed time before the final position is checked.
  while (frames < 36) {
    Frames(1);
    ++frames;
    highest = std::max(highest, b.root->GetTransform().Position().y);
  }
  Frames(1);
  EXPECT_GT(highest, cell.y + 0.01f) << "out-back overshoots the cell on the way";
  EXPECT_NEAR(b.root->GetTransform().Position().y, cell.y, 1e-4f);
  EXPECT_NEAR(b.root->GetTransform().Position().x, cell.x, 1e-6f);
  EXPECT_NEAR(b.root->GetTransform().Position().z, cell.z, 1e-6f);
}

TEST_F(StageBlockTest, ShowWaitsItsDelayAndReportsTheEndOnce) {
  BlockObject b = MakeBlock();
  b.block->Initialize({0, 0, 0});
  int completed = 0;
  b.block->Show(0.5f, [&] { ++completed; });
  const int visibleAt = FrameWhen([&] { return b.mesh->IsOn(); });
  EXPECT_GE(visibleAt, 30);
  EXPECT_LE(visibleAt, 31);
  EXPECT_EQ(completed, 0);
  // This count starts after the frame in which the mesh appeared, so the two are added to get the
  // time since Show: 30 frames of delay and 36 of rise make 66, give or take one.
  const int doneAt = FrameWhen([&] { return completed > 0; });
  // 0.6 s of rise after the delay.
  EXPECT_GE(visibleAt + doneAt, 65);
  EXPECT_LE(visibleAt + doneAt, 67);
  // Another half second, in which a repeated callback would show up.
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(b.root->GetTransform().Position().y, 0.0f, 1e-4f);
}

TEST_F(StageBlockTest, PooledBlockStartsInvisibleAndWhereItIsPlaced) {
  BlockObject b = MakeBlock();
  b.block->Initialize({1, 1, 1});
  b.root->GetTransform().SetPosition({1, 1, 1});
  b.block->Show(0.0f, {});
  Frames(60);
  ASSERT_TRUE(b.mesh->IsOn());

  // Reused for a new stage...
  b.root->GetTransform().SetPosition({5, 2, 3});
  b.block->Initialize({5, 2, 3});
  EXPECT_FALSE(b.mesh->IsOn());

  // ...also when the previous stage was left while the block was still rising.
  b.block->Show(0.0f, {});
  Frames(10);
  b.root->GetTransform().SetPosition({4, 3, 2});
  b.block->Initialize({4, 3, 2});
  // Long enough for the interrupted rise to have finished, had it survived. Initialize must stop
  // it, or it would carry the block back towards (5, 2, 3) and leave the mesh on.
  Frames(60);
  EXPECT_EQ(b.root->GetTransform().Position(), glm::vec3(4, 3, 2));
  EXPECT_FALSE(b.mesh->IsOn());
}

TEST_F(StageBlockTest, HideSinksAfterItsDelayThenSwitchesEverythingOff) {
  BlockObject b = MakeBlock();
  b.block->Initialize({0, 2, 0});
  b.root->GetTransform().SetPosition({0, 2, 0});
  b.block->Show(0.0f, {});
  Frames(60);
  // A part attached after the block was made.
  SceneObject& extra = SceneObject::Create("Extra", &b.root->GetTransform());
  // A list of parts gathered when the block was made would not hold this one, so the check on it
  // at the end requires Hide to reach later parts as well.
  auto& extraMesh = extra.AddComponent<RendererSwitch>();

  b.block->Hide(0.2f);
  // Twelve frames are exactly the 0.2 s delay, so the block has not moved yet.
  Frames(12);
  EXPECT_FLOAT_EQ(b.root->GetTransform().Position().y, 2.0f) << "still waiting";
  // The mesh goes off only when the sink is over: 0.4 s is 24 frames, counted from the end of the
  // delay, which the bounds of 23 and 26 enclose.
  const int doneAt = FrameWhen([&] { return !b.mesh->IsOn(); });
  EXPECT_GE(doneAt, 23);  // 0.2 s + 0.4 s from the start
  EXPECT_LE(doneAt, 26);
  EXPECT_NEAR(b.root->GetTransform().Position().y, 2.0f - StageBlockController::MOVE_DIST, 1e-4f);
  EXPECT_FALSE(b.hiddenPart->IsOn());
  EXPECT_FALSE(extraMesh.IsOn());
}

TEST_F(StageBlockTest, DestroyedBlockEndsItsRise) {
  BlockObject b = MakeBlock();
  b.block->Initialize({0, 0, 0});
  int completed = 0;
  b.block->Show(0.0f, [&] { ++completed; });
  Frames(5);
  // Destroyed 5 frames into a rise of 36. The frames that follow would be enough to finish it, so
  // a count of zero shows that the callback went with the block.
  b.root->Destroy();
  Frames(60);
  EXPECT_EQ(completed, 0);
}

TEST_F(StageBlockTest, RendererSwitchDrivesTheRenderComponentItWasGiven) {
  SceneObject& object = SceneObject::Create("Mesh");
  Component& renderer = object.AddComponent<Component>();
  // The starting state is passed on to the renderer during construction, so it is already off
  // before any SetOn call.
  auto& toggle = object.AddComponent<RendererSwitch>(&renderer, false);
  EXPECT_FALSE(renderer.Enabled());
  toggle.SetOn(true);
  EXPECT_TRUE(renderer.Enabled());
  toggle.SetOn(false);
  EXPECT_FALSE(renderer.Enabled());
}

TEST_F(StageBlockTest, RotateAnimationSpinsEndlesslyThroughTheWholeAngle) {
  SceneObject& part = SceneObject::Create("Spinner");
  part.AddComponent<RotateAnimation>(1.0f, glm::vec3(0, 360, 0));
  // One turn a second is 6 degrees a frame, so 15 frames give 90 degrees. The tolerance of 1
  // degree is less than a frame's worth, so a single lost frame would fail.
  Frames(15);
  EXPECT_NEAR(part.GetTransform().LocalEulerAngles().y, 90.0f, 1.0f);
  Frames(15);
  EXPECT_NEAR(part.GetTransform().LocalEulerAngles().y, 180.0f, 1.0f);
  // Past a full turn it starts over and keeps going.
  Frames(45);
  EXPECT_NEAR(part.GetTransform().LocalEulerAngles().y, 90.0f, 1.0f);
}

TEST_F(StageBlockTest, RotateAnimationWithoutDurationDoesNotSpin) {
  // Opened before the component is added, so that a warning given during construction is caught
  // too.
  LogCapture log;
  SceneObject& part = SceneObject::Create("Spinner");
  part.AddComponent<RotateAnimation>(0.0f, glm::vec3(0, 90, 0));
  Frames(3);
  // Exactly one warning after three frames: a zero duration is reported once and not on every
  // update.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_NEAR(part.GetTransform().LocalEulerAngles().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace tw::test
