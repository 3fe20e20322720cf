/*
 * Checks how the camera's background gradient reacts when a stage is initialized. The fixture puts
 * the camera, its gradation controller and the stage listener on one scene object; a test sends
 * the static GameStateHandler a load, then an initialize, advances frames and reads both colours
 * back from the camera. The handler outlives a test, so it is reset before and after.
 */
#include "game/flow/stage_bg_gradation.h"

#include <gtest/gtest.h>

#include "common/kit/bg_gradation_controller.h"

#include <memory>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/stage_data/stage_color_data.h"
#include "game/stage_data/stage_data.h"
#include "game/state/game_state_handler.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

StageColorData Colors(glm::vec4 bottom, glm::vec4 top) {
  StageColorData c;
  c.BgBottomColor = bottom;
  c.BgTopColor = top;
  return c;
}

void ExpectNear(glm::vec4 a, glm::vec4 b, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " channel " << i;
}

class StageBgGradationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameStateHandler::ResetForTests();
    SceneObject& o = SceneObject::Create("Camera");
    camera = &o.AddComponent<Camera>();
    camera->backgroundBottom = {0, 0, 0, 1};
    camera->backgroundTop = {1, 1, 1, 1};
    o.AddComponent<BgGradationController>(camera);
    o.AddComponent<StageBgGradation>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    GameStateHandler::ResetForTests();
  }
  Camera* camera = nullptr;
};

TEST_F(StageBgGradationTest, AStageStartBlendsBothColoursOverOneSecond) {
  StageData stage;
  stage.ColorData =
      std::make_shared<StageColorData>(Colors({1.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}));
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(stage);
  // Thirty frames are half of the blend, and out-quad gives 1 - (1 - 0.5)^2 = 0.75. Bottom green
  // therefore reaches 0.5 * 0.75 = 0.375, and top alpha falls from 1 to 1 - 0.5 * 0.75 = 0.625.
  Frames(30);
  // Half way in time is three quarters of the way with the default out-quad curve.
  ExpectNear(camera->backgroundBottom, {0.75f, 0.375f, 0.0f, 1.0f}, "bottom");
  ExpectNear(camera->backgroundTop, {0.25f, 0.25f, 1.0f, 0.625f}, "top");
  Frames(30);
  ExpectNear(camera->backgroundBottom, {1.0f, 0.5f, 0.0f, 1.0f}, "bottom");
  ExpectNear(camera->backgroundTop, {0.0f, 0.0f, 1.0f, 0.5f}, "top");
}

TEST_F(StageBgGradationTest, AStageWithoutColoursKeepsTheBackground) {
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(StageData{});
  // Ten frames longer than a full blend, so a change that came late would show too.
  Frames(70);
  ExpectNear(camera->backgroundBottom, {0, 0, 0, 1}, "bottom");
  ExpectNear(camera->backgroundTop, {1, 1, 1, 1}, "top");
}

}  // namespace
}  // namespace tw
