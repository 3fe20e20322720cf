/*
 * Tests how the title's camera turns, with a gyroscope and without one. The first test installs a
 * fake gyroscope, lets the controller run frame by frame and measures the angle still left to the
 * attitude. The second calls the static PointerTilt directly and needs no scene.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/gyroscope.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"
#include "title/title_gyro_controller.h"

namespace tw {
namespace {

class FakeGyroscope : public Gyroscope {
 public:
  bool Enable() override {
    enabled = true;
    return true;
  }
  void Disable() override { enabled = false; }
  // Gives the same attitude whether enabled or not: 20 degrees about the y axis.
  std::optional<glm::quat> Attitude() override { return attitude; }

  bool enabled = false;
  glm::quat attitude = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0));
};

class TitleGyroTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // The fake is a local of the test and is gone by now, so the pointer to it is cleared before
    // the engine is torn down.
    SetPlatformGyroscope(nullptr);
    EngineTest::TearDown();
  }
  float AngleToward(const Transform& t, glm::quat target) {
    // The inverse of the target times the current rotation is the turn between them, whose angle
    // is 0 once they agree.
    return glm::degrees(glm::angle(glm::inverse(target) * t.LocalRotation()));
  }
};

TEST_F(TitleGyroTest, TheCameraGoesOnePercentOfTheWayToTheAttitudeEachFrame) {
  FakeGyroscope gyro;
  SetPlatformGyroscope(&gyro);
  SceneObject& camera = SceneObject::Create("Camera");
  SceneObject& o = SceneObject::Create("Gyro");
  auto& controller = o.AddComponent<TitleGyroController>(&camera.GetTransform());
  Frames(1);
  EXPECT_TRUE(gyro.enabled);
  EXPECT_TRUE(controller.UsesGyroscope());
  // 20 degrees away: each frame closes 1% of what is left.
  Frames(1);
  // The bounds admit one step or two, since the frame before may have moved the camera already: 20
  // * 0.99 = 19.8 and 20 * 0.99 * 0.99 = 19.6 degrees.
  const float after = AngleToward(camera.GetTransform(), gyro.attitude);
  EXPECT_LT(after, 20.0f * 0.99f + 0.05f);
  EXPECT_GT(after, 20.0f * 0.98f - 0.3f);
  // 0.99 to the power of 600 is about 0.0024, which leaves some 0.05 of the 20 degrees.
  Frames(600);
  EXPECT_LT(AngleToward(camera.GetTransform(), gyro.attitude), 0.1f);
  o.Destroy();
  Frames(1);
  EXPECT_FALSE(gyro.enabled) << "the gyroscope is switched off with the title";
}

TEST_F(TitleGyroTest, WithoutAGyroscopeThePointerTiltsTheViewALittle) {
  struct Case {
    glm::vec2 pointer;
    float yaw;
    float pitch;
  };
  const glm::vec2 window{540.0f, 960.0f};
  // The window's centre gives no tilt and its right edge the full 4 degrees; x = 2000 lies far
  // outside and must give no more than the edge does.
  for (const Case& c : {Case{.pointer = {270.0f, 480.0f}, .yaw = 0.0f, .pitch = 0.0f},
                        Case{.pointer = {540.0f, 480.0f}, .yaw = -4.0f, .pitch = 0.0f},
                        Case{.pointer = {2000.0f, 480.0f}, .yaw = -4.0f, .pitch = 0.0f},
                        Case{.pointer = {270.0f, -300.0f}, .yaw = 0.0f, .pitch = -4.0f}}) {
    const glm::quat q = TitleGyroController::PointerTilt(c.pointer, window);
    // The turned z axis shows both angles: a yaw of -4 gives about (-0.07, 0, 1), and a pitch
    // shows in y alone.
    const glm::vec3 forward = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), c.yaw, 0.05f);
    EXPECT_NEAR(glm::degrees(std::asin(forward.y)), c.pitch, 0.05f);
  }
}

}  // namespace
}  // namespace tw
