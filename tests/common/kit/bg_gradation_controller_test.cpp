/*
 * Checks that a controller writes a bottom and a top colour into a camera, either at the next
 * update or, when the last argument asks for a fade, over a run of frames. The fixture puts camera
 * and controller on one object; the tests call SetGradation, advance frames and read the camera's
 * colours back.
 */
#include "common/kit/bg_gradation_controller.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

void ExpectNear(glm::vec4 a, glm::vec4 b, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " channel " << i;
}

class BgGradationTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject& o = SceneObject::Create("Camera");
    camera = &o.AddComponent<Camera>();
    // Black and white match no colour the tests set, so an untouched channel set shows up.
    camera->backgroundBottom = {0, 0, 0, 1};
    camera->backgroundTop = {1, 1, 1, 1};
    controller = &o.AddComponent<BgGradationController>(camera);
  }
  Camera* camera = nullptr;
  BgGradationController* controller = nullptr;
};

TEST_F(BgGradationTest, WithoutFadeTheColoursAreSetAtTheNextUpdate) {
  controller->SetGradation({0.2f, 0.3f, 0.4f, 1.0f}, {0.5f, 0.6f, 0.7f, 1.0f}, false);
  ExpectNear(camera->backgroundBottom, {0, 0, 0, 1}, "not yet");
  Frames(1);
  ExpectNear(camera->backgroundBottom, {0.2f, 0.3f, 0.4f, 1.0f}, "bottom");
  ExpectNear(camera->backgroundTop, {0.5f, 0.6f, 0.7f, 1.0f}, "top");
}

TEST_F(BgGradationTest, TheLastSetWinsOverABlendStillRunning) {
  controller->SetGradation({1, 0, 0, 1}, {1, 0, 0, 1}, true);
  Frames(20);
  controller->SetGradation({0, 1, 0, 1}, {0, 0, 1, 1}, false);
  // The extra 60 frames give a blend that was not cancelled time to overwrite the new colours.
  Frames(60);
  ExpectNear(camera->backgroundBottom, {0, 1, 0, 1}, "bottom");
  ExpectNear(camera->backgroundTop, {0, 0, 1, 1}, "top");
}

}  // namespace
}  // namespace tw
