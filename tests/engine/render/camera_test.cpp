/*
 * Checks how an orthographic camera maps world points to pixels and back, and which camera counts
 * as the main one. Expected positions are worked out from the transform's own rotation, so the
 * projection is tested against the pose and not against itself. Screen points carry the distance
 * along the view in z.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class CameraTest : public test::EngineTest {
 protected:
  Camera& MakeCamera(glm::vec3 position, glm::vec3 euler, float size = 5.0f) {
    SceneObject& o = SceneObject::Create("camera");
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEulerAngles(euler);
    Camera& c = o.AddComponent<Camera>();
    c.orthographicSize = size;
    return c;
  }
  static void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
};

TEST_F(CameraTest, LooksAlongItsTransformWithRightAndUpOnScreen) {
  struct Case {
    glm::vec3 euler;
  };
  const glm::vec2 screen{540, 960};
  // The last pose pitches by 90 degrees, so the view runs along the vertical axis, where a view
  // matrix built from world up would break down.
  for (Case c : {Case{{0, 0, 0}}, Case{{30, 45, 0}}, Case{{-20, 200, 10}}, Case{{90, 0, 0}}}) {
    Engine::Reset();
    Camera& cam = MakeCamera({1, 2, 3}, c.euler);
    const Transform& t = cam.GetTransform();
    const glm::vec3 forward = t.Rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 right = t.Rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = t.Rotation() * glm::vec3(0, 1, 0);
    SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y);
    ExpectNear(cam.Forward(), forward);
    ExpectNear(cam.WorldToScreenPoint(t.Position() + forward * 10.0f, screen), {270, 480, 10});
    // Half the height above the centre is the top edge; right is to the right.
    ExpectNear(cam.WorldToScreenPoint(t.Position() + forward * 4.0f + up * 5.0f, screen),
               {270, 0, 4});
    // The size of 5 is half the view's height, so 960 pixels span 10 units, or 96 pixels a unit.
    // Half the width is 270 / 96 = 2.8125 units.
    ExpectNear(cam.WorldToScreenPoint(t.Position() + forward * 4.0f + right * 2.8125f, screen),
               {540, 480, 4});
  }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  Camera& cam = MakeCamera({-3, 7, 2}, {32, 45, 0}, 3.5f);
  // On the 1 x 1 screen 7 units fall on one pixel, so the trip back works only if screen points
  // keep their fractions.
  for (glm::vec2 screen : {glm::vec2(540, 960), glm::vec2(1080, 720), glm::vec2(1, 1)}) {
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2.5f, -1, 4), glm::vec3(-10, 3, 0.5f)}) {
      const glm::vec3 s = cam.WorldToScreenPoint(p, screen);
      ExpectNear(cam.ScreenToWorldPoint(s, screen), p);
    }
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& a = MakeCamera({0, 0, 0}, {0, 0, 0});
  Camera& b = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Camera::Main(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &b);
  b.Object().Destroy();
  // The destroyed camera is looked for only after a frame has run. The first one is still
  // disabled, so nothing is left to find.
  Frames(1);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace tw
