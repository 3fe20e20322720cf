/*
 * Checks where the camera rig goes for a given stage, how it enters and leaves, and how the
 * picture size adapts to the window and to a framing set by the screen. A framing starts either
 * from a game state event or from a direct InitializeCameraMove call, whose flag chooses between
 * an animated drop and a jump. The position is read from the rig, while the size is read from the
 * camera on its child. GameStateHandler is static, so the fixture resets it around each test.
 */
#include "game/flow/camera_mover.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// Builds just enough stage data for framing. The fusion blocks fill the first cells of the list,
// whose index is not checked, so there must be no more of them than cells: a stage of {1, 1, 1}
// can hold one.
StageData Stage(GridPos size, int fusions, glm::vec3 offset = glm::vec3(0.0f),
                float cameraSize = 1.0f) {
  StageData s;
  s.Size = size;
  s.BlockList.assign(static_cast<size_t>(size.x * size.y * size.z), BlockType::Empty);
  for (int i = 0; i < fusions; ++i) s.BlockList[static_cast<size_t>(i)] = BlockType::FusionBlock;
  s.CameraOffset = offset;
  s.CameraSize = cameraSize;
  return s;
}

// A rig with the camera on a child, as in the game scene.
class CameraMoverTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Reset before the rig exists, so that the mover starts from a fresh game state.
    GameStateHandler::ResetForTests();
    rig = &SceneObject::Create("CameraRig");
    SceneObject& camObject = SceneObject::Create("Camera", &rig->GetTransform());
    cam = &camObject.AddComponent<Camera>();
    mover = &rig->AddComponent<CameraMover>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Reset last, so that nothing the engine's teardown does to the state reaches the next test.
    GameStateHandler::ResetForTests();
  }
  glm::vec3 RigPos() const { return rig->GetTransform().Position(); }

  SceneObject* rig = nullptr;
  Camera* cam = nullptr;
  CameraMover* mover = nullptr;
};

TEST_F(CameraMoverTest, FramingNumbers) {
  struct Case {
    StageData stage;
    glm::vec3 target;
    float size;
  };
  // In these rows x and z are half the size rounded down, plus the fusion count, plus 2; y is the
  // same without the 2; then the offset is added. For {5, 3, 4} with one fusion block that gives
  // 2+1+2, 1+1 and 2+1+2, so (5, 2, 5). The size is 9 plus the stage's camera size, and the last
  // row shows its lower limit: 9 - 12 is negative and becomes 0.01.
  const Case cases[] = {
      {Stage({5, 3, 4}, 1), {5, 2, 5}, 10.0f},
      {Stage({3, 2, 3}, 1), {4, 2, 4}, 10.0f},
      {Stage({4, 2, 3}, 2, {0.0f, 0.5f, -1.0f}, 1.5f), {6, 3.5f, 4}, 10.5f},
      {Stage({6, 1, 6}, 0, {0.5f, 0.0f, 0.0f}, -2.0f), {5.5f, 0, 5}, 7.0f},
      {Stage({1, 1, 1}, 1, {}, -12.0f), {3, 1, 3}, 0.01f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CameraMover::TargetPosition(c.stage), c.target) << c.stage.Size.x;
    EXPECT_FLOAT_EQ(CameraMover::TargetSize(c.stage), c.size) << c.stage.Size.x;
  }
}

TEST_F(CameraMoverTest, TheRigDropsInUnturnedAndSettlesWithAnOvershoot) {
  // A leftover turn and size, which the new stage must replace: the turn at once, the size by the
  // end of the drop.
  rig->GetTransform().SetEulerAngles({0.0f, 135.0f, 0.0f});
  cam->orthographicSize = 3.0f;
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(Stage({5, 3, 4}, 1));
  // The drop starts at height 40 itself, not 40 above the target height of 2.
  EXPECT_EQ(RigPos(), glm::vec3(5, 40, 5)) << "placed above the target at once";
  EXPECT_EQ(rig->GetTransform().EulerAngles(), glm::vec3(0.0f));

  // The lowest point is tracked because the overshoot is over by the time the rig is checked at
  // rest.
  float lowest = 40.0f;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lowest = std::min(lowest, RigPos().y);
  }
  EXPECT_LT(lowest, 2.0f) << "out-back passes the target before settling";
  EXPECT_NEAR(RigPos().y, 2.0f, 1e-4f);
  EXPECT_NEAR(RigPos().x, 5.0f, 1e-4f);
  EXPECT_NEAR(cam->orthographicSize, 10.0f, 1e-4f);
}

TEST_F(CameraMoverTest, AFlashFramingIsAppliedAtTheNextUpdate) {
  mover->InitializeCameraMove(Stage({5, 3, 4}, 1, {}, 2.0f), true);
  // The flag skips the drop, but the jump still waits for an update, so the frame is needed before
  // reading the rig.
  Frames(1);
  EXPECT_EQ(RigPos(), glm::vec3(5, 2, 5));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 11.0f);
}

TEST_F(CameraMoverTest, AfterAClearTheRigLeavesAtFullSpeedDespiteTheSlowMotion) {
  mover->InitializeCameraMove(Stage({5, 3, 4}, 1), true);
  Frames(1);
  // OnInitialize is left out of this sequence, since in the drop test above it is what places the
  // rig overhead.
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnPlay();
  GameStateHandler::OnClear();
  GameStateHandler::OnCleared();
  Frames(23);  // 0.38 s
  EXPECT_EQ(RigPos(), glm::vec3(5, 2, 5)) << "still there before 0.4 s";
  // Now 25 frames, or about 0.42 s, after the clear: the lift has begun before time is slowed.
  Frames(2);
  engine().GetTime().SetTimeScale(0.1);  // the goal's finale
  Frames(37);                            // 0.6 s of real time
  // The lift goes 40 up from the target height of 2. On scaled time these 37 frames would amount
  // to only about 0.06 s and the rig would still be near the start.
  EXPECT_NEAR(RigPos().y, 42.0f, 1e-3f);
  engine().GetTime().SetTimeScale(1.0);
}

TEST_F(CameraMoverTest, LeavingTheStageLiftsTheRigAtOnce) {
  mover->InitializeCameraMove(Stage({5, 3, 4}, 1), false);
  Frames(30);  // the drop is still running
  GameStateHandler::OnEnd();
  // Read before another frame runs, so it is the height at which the drop was cut off. Unlike the
  // exit after a clear, this one has no 0.4 s wait, and 37 frames just cover its 0.6 s.
  const float from = RigPos().y;
  Frames(37);
  EXPECT_NEAR(RigPos().y, from + 40.0f, 1e-3f) << "the drop was stopped where it was";
}

// The share of the screen's short side that the stage's picture fills: the larger extent of
// the projected corners of its authored volume.
float ShortSideShare(const Camera& camera, const StageData& stage, glm::vec2 screen) {
  // Cells are centred on whole coordinates, so the volume starts half a cell before its first
  // cell, which lies behind a margin of this many cells. A width of 5 runs from m - 0.5 to m +
  // 4.5.
  const float m = static_cast<float>(stage.GetExpandNum());
  // The bounds start inside out, so the first corner replaces both.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // The three bits of i choose the near or far side on x, y and z: i = 5 takes far x, near y and
  // far z.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner(m - 0.5f + ((i & 1) ? static_cast<float>(stage.Size.x) : 0.0f),
                           m - 0.5f + ((i & 2) ? static_cast<float>(stage.Size.y) : 0.0f),
                           m - 0.5f + ((i & 4) ? static_cast<float>(stage.Size.z) : 0.0f));
    const glm::vec2 p(camera.WorldToScreenPoint(corner, screen));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const glm::vec2 extent = hi - lo;
  return std::max(extent.x, extent.y) / std::min(screen.x, screen.y);
}

TEST_F(CameraMoverTest, TheStageFillsTheSameShareOfTheShortSideOnEveryShape) {
  // The cast is unchecked and relies on the fixture running on the null platform.
  auto& platform = static_cast<NullPlatform&>(Platform::I());
  const StageData stage = Stage({5, 3, 4}, 1, {}, 2.0f);
  struct Case {
    glm::ivec2 window;
    float size;  // the camera's orthographic size
  };
  // The orthographic size is half the picture's height. In the reference window the short side is
  // the width, 0.5625 of the height, so a window at least as wide as it is tall needs 11 * 0.5625
  // = 6.1875 for the same share. A narrower one divides that by its aspect: 720 / 1600 is 0.45,
  // which gives 13.75.
  const Case cases[] = {
      {.window = {540, 960}, .size = 11.0f},  // the reference shape: exactly the framing size
      {.window = {1080, 1920}, .size = 11.0f},
      {.window = {1400, 600}, .size = 11.0f * 0.5625f},
      {.window = {1920, 1080}, .size = 11.0f * 0.5625f},
      {.window = {600, 600}, .size = 11.0f * 0.5625f},
      {.window = {720, 1600}, .size = 11.0f * 0.5625f / 0.45f},  // a taller phone
  };
  float referenceShare = 0.0f;
  for (const Case& c : cases) {
    platform.SetWindowSize(c.window);
    mover->InitializeCameraMove(stage, true);
    Frames(1);
    EXPECT_NEAR(cam->orthographicSize, c.size, 1e-4f) << c.window.x << "x" << c.window.y;
    const float share = ShortSideShare(*cam, stage, glm::vec2(c.window));
    // The first case is the reference shape and sets the share that the others are compared with,
    // so it has to stay first.
    if (referenceShare == 0.0f) referenceShare = share;
    EXPECT_NEAR(share, referenceShare, referenceShare * 0.03f) << c.window.x << "x" << c.window.y;
  }
  // Other tests expect the plain framing size without setting a window, so the reference shape is
  // put back.
  platform.SetWindowSize({540, 960});
}

TEST_F(CameraMoverTest, AWindowThatChangesShapeMidStageIsReframed) {
  auto& platform = static_cast<NullPlatform&>(Platform::I());
  mover->InitializeCameraMove(Stage({5, 3, 4}, 1, {}, 2.0f), true);
  Frames(1);
  platform.SetWindowSize({1920, 1080});
  // No new framing call is made here: the mover has to notice the changed window by itself during
  // an update.
  Frames(1);
  EXPECT_NEAR(cam->orthographicSize, 11.0f * 0.5625f, 1e-4f);
  platform.SetWindowSize({540, 960});
  Frames(1);
  EXPECT_NEAR(cam->orthographicSize, 11.0f, 1e-4f);
}

// The game screen frames the stage in the room its controls leave: the size is multiplied
// and the picture moves by the shift (half screen heights), however the rig is turned;
// clearing the framing puts the camera back.
TEST_F(CameraMoverTest, AFramingScalesAndShiftsThePictureWhereverTheRigFaces) {
  auto& platform = static_cast<NullPlatform&>(Platform::I());
  platform.SetWindowSize({540, 960});
  // Pitched and turned on its rig, as in the game scene.
  SceneObject& pitchedRig = SceneObject::Create("PitchedRig");
  SceneObject& camObject = SceneObject::Create("PitchedCamera", &pitchedRig.GetTransform());
  Camera& pitched = camObject.AddComponent<Camera>();
  Transform& t = camObject.GetTransform();
  t.SetLocalRotation(EulerToQuat({30.0f, 45.0f, 0.0f}));
  // Sets the camera 40 units back along its own line of sight, so the rig's origin falls in the
  // middle of the picture at any yaw.
  t.SetLocalPosition(t.LocalRotation() * glm::vec3(0.0f, 0.0f, -40.0f));
  auto& framed = pitchedRig.AddComponent<CameraMover>();
  const StageData stage = Stage({5, 3, 4}, 1, {}, 2.0f);
  framed.InitializeCameraMove(stage, true);
  Frames(1);
  const glm::vec3 target = CameraMover::TargetPosition(stage);
  // Half of the 540 by 960 window.
  const glm::vec2 center(270.0f, 480.0f);
  // A shift made along world axes could pass at one yaw but not at all three; it has to follow the
  // camera's own right and up.
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    pitchedRig.GetTransform().SetRotation(EulerToQuat({0.0f, yaw, 0.0f}));
    // Checked without running a frame, so both setting and clearing the framing must act at once.
    // Half the screen height is 480 pixels, which makes the shift 0.25 * 480 = 120 to the right
    // and 0.5 * 480 = 240 down, and the size goes from 11 to 22.
    framed.SetFraming({.sizeFactor = 2.0f, .shift = {0.25f, -0.5f}});
    EXPECT_NEAR(pitched.orthographicSize, 22.0f, 1e-4f) << yaw;
    const glm::vec3 moved = pitched.WorldToScreenPoint(target);
    // Right by a quarter of the half height, down (screen y grows) by half of it.
    EXPECT_NEAR(moved.x, center.x + 120.0f, 0.5f) << yaw;
    EXPECT_NEAR(moved.y, center.y + 240.0f, 0.5f) << yaw;
    // Cleared in every pass, and checked to be back at the centre, so that a shift cannot build up
    // from one yaw to the next.
    framed.ClearFraming();
    EXPECT_NEAR(pitched.orthographicSize, 11.0f, 1e-4f) << yaw;
    const glm::vec3 back = pitched.WorldToScreenPoint(target);
    EXPECT_NEAR(back.x, center.x, 0.5f) << yaw;
    EXPECT_NEAR(back.y, center.y, 0.5f) << yaw;
  }
}

}  // namespace
}  // namespace tw
