#include "common/kit/bg_gradation_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/flow/game_state_handler.h"
#include "game/stage_data/stage_color_data.h"
#include "game/stage_data/stage_data.h"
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

class BgGradationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameStateHandler::ResetForTests();
    SceneObject& o = SceneObject::Create("Camera");
    camera = &o.AddComponent<Camera>();
    camera->backgroundBottom = {0, 0, 0, 1};
    camera->backgroundTop = {1, 1, 1, 1};
    controller = &o.AddComponent<BgGradationController>(camera);
  }
  void TearDown() override {
    EngineTest::TearDown();
    GameStateHandler::ResetForTests();
  }
  Camera* camera = nullptr;
  BgGradationController* controller = nullptr;
};

TEST_F(BgGradationTest, AStageStartBlendsBothColoursOverOneSecond) {
  StageData stage;
  stage.ColorData =
      std::make_shared<StageColorData>(Colors({1.0f, 0.5f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}));
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(stage);
  Frames(30);
  // Half way in time is three quarters of the way with the default out-quad curve.
  ExpectNear(camera->backgroundBottom, {0.75f, 0.375f, 0.0f, 1.0f}, "bottom");
  ExpectNear(camera->backgroundTop, {0.25f, 0.25f, 1.0f, 0.625f}, "top");
  Frames(30);
  ExpectNear(camera->backgroundBottom, {1.0f, 0.5f, 0.0f, 1.0f}, "bottom");
  ExpectNear(camera->backgroundTop, {0.0f, 0.0f, 1.0f, 0.5f}, "top");
}

TEST_F(BgGradationTest, AStageWithoutColoursKeepsTheBackground) {
  GameStateHandler::OnLoad({1, 1, 0});
  GameStateHandler::OnInitialize(StageData{});
  Frames(70);
  ExpectNear(camera->backgroundBottom, {0, 0, 0, 1}, "bottom");
  ExpectNear(camera->backgroundTop, {1, 1, 1, 1}, "top");
}

TEST_F(BgGradationTest, WithoutFadeTheColoursAreSetAtTheNextUpdate) {
  controller->SetGradation(Colors({0.2f, 0.3f, 0.4f, 1.0f}, {0.5f, 0.6f, 0.7f, 1.0f}), false);
  ExpectNear(camera->backgroundBottom, {0, 0, 0, 1}, "not yet");
  Frames(1);
  ExpectNear(camera->backgroundBottom, {0.2f, 0.3f, 0.4f, 1.0f}, "bottom");
  ExpectNear(camera->backgroundTop, {0.5f, 0.6f, 0.7f, 1.0f}, "top");
}

TEST_F(BgGradationTest, TheLastSetWinsOverABlendStillRunning) {
  controller->SetGradation(Colors({1, 0, 0, 1}, {1, 0, 0, 1}), true);
  Frames(20);
  controller->SetGradation(Colors({0, 1, 0, 1}, {0, 0, 1, 1}), false);
  Frames(60);
  ExpectNear(camera->backgroundBottom, {0, 1, 0, 1}, "bottom");
  ExpectNear(camera->backgroundTop, {0, 0, 1, 1}, "top");
}

}  // namespace
}  // namespace tw
