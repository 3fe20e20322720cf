#include "game/flow/camera_mover.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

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
    GameStateHandler::ResetForTests();
    rig = &SceneObject::Create("CameraRig");
    SceneObject& camObject = SceneObject::Create("Camera", &rig->GetTransform());
    cam = &camObject.AddComponent<Camera>();
    mover = &rig->AddComponent<CameraMover>();
  }
  void TearDown() override {
    EngineTest::TearDown();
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
  rig->GetTransform().SetEulerAngles({0.0f, 135.0f, 0.0f});
  cam->orthographicSize = 3.0f;
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(Stage({5, 3, 4}, 1));
  EXPECT_EQ(RigPos(), glm::vec3(5, 40, 5)) << "placed above the target at once";
  EXPECT_EQ(rig->GetTransform().EulerAngles(), glm::vec3(0.0f));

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
  Frames(1);
  EXPECT_EQ(RigPos(), glm::vec3(5, 2, 5));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 11.0f);
}

TEST_F(CameraMoverTest, AfterAClearTheRigLeavesAtFullSpeedDespiteTheSlowMotion) {
  mover->InitializeCameraMove(Stage({5, 3, 4}, 1), true);
  Frames(1);
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnPlay();
  GameStateHandler::OnClear();
  GameStateHandler::OnCleared();
  Frames(23);  // 0.38 s
  EXPECT_EQ(RigPos(), glm::vec3(5, 2, 5)) << "still there before 0.4 s";
  Frames(2);
  engine().GetTime().SetTimeScale(0.1);  // the goal's finale
  Frames(37);                            // 0.6 s of real time
  EXPECT_NEAR(RigPos().y, 42.0f, 1e-3f);
  engine().GetTime().SetTimeScale(1.0);
}

TEST_F(CameraMoverTest, LeavingTheStageLiftsTheRigAtOnce) {
  mover->InitializeCameraMove(Stage({5, 3, 4}, 1), false);
  Frames(30);  // the drop is still running
  GameStateHandler::OnEnd();
  const float from = RigPos().y;
  Frames(37);
  EXPECT_NEAR(RigPos().y, from + 40.0f, 1e-3f) << "the drop was stopped where it was";
}

}  // namespace
}  // namespace tw
