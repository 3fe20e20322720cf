/*
 * Checks the timing of three looping stage decorations: a rotator, a two-part ripple and a set of
 * hovering frames. Each test builds the sprites first, adds the decoration, calls Initialize with
 * a number and a colour, then steps time and compares angles, scales or alphas with the expected
 * schedule. The waits add up within a test, so changing one moves every later check.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "game/decorations/object_rotator.h"
#include "game/decorations/square_frame_hover_decoration.h"
#include "game/decorations/square_ripple_decoration.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class StageDecorationTest : public test::EngineTest {
 protected:
  // Seconds at 60 frames a second.
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
  static MeshRenderer& Sprite(SceneObject& parent, const char* name) {
    SceneObject& o = SceneObject::Create(name, &parent.GetTransform());
    return o.AddComponent<MeshRenderer>();
  }
};

TEST_F(StageDecorationTest, RotatorTintsItsMeshAndTurnsValueDegreesASecondEndlessly) {
  SceneObject& o = SceneObject::Create("Rotator");
  MeshRenderer& mesh = Sprite(o, "Mesh");
  ObjectRotator& rotator = o.AddComponent<ObjectRotator>();
  const glm::vec4 color{0.2f, 0.4f, 0.6f, 1.0f};
  rotator.Initialize({90, color});
  // The tint is applied inside Initialize; no frame has run yet.
  EXPECT_EQ(mesh.GetMaterial().Color(), color);
  Seconds(1.0);
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
  Seconds(2.5);
  // Each second continues from where the last ended: 315 degrees after 3.5 s.
  EXPECT_NEAR(o.GetTransform().LocalEulerAngles().y, 315.0f, 0.5f);
}

TEST_F(StageDecorationTest, RippleGrowsParentThenChildAndStartsOverEachRound) {
  SceneObject& o = SceneObject::Create("Ripple");
  MeshRenderer& parentSprite = Sprite(o, "Parent");
  MeshRenderer& childSprite = Sprite(parentSprite.Object(), "Child");
  Transform& parent = parentSprite.GetTransform();
  Transform& child = childSprite.GetTransform();
  // The child sprite sits under the parent sprite, so its local scale is measured apart from the
  // parent's growth.
  auto& ripple = o.AddComponent<SquareRippleDecoration>(&parent, &child);
  const glm::vec4 color{1.0f, 0.5f, 0.0f, 1.0f};
  ripple.Initialize({5, color});  // starts after 0.5 s
  EXPECT_EQ(parent.LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(parentSprite.GetMaterial().Color(), color);
  // The parent grows from 0.5 s to 1.1 s and the child from 0.7 s to 1.3 s, so this first check
  // falls between the two ends.
  Seconds(0.5 + 0.6);
  EXPECT_NEAR(parent.LocalScale().x, 1.0f, 1e-3f);
  EXPECT_LT(child.LocalScale().x, 1.0f) << "the child starts 0.2 s later";
  Seconds(0.2);
  EXPECT_NEAR(child.LocalScale().x, 1.0f, 1e-3f);
  // A round is 0.8 s of growing and 1.6 s of pause; the next starts from nothing.
  Seconds(1.6 + 0.05);
  EXPECT_LT(parent.LocalScale().x, 0.5f);
}

TEST_F(StageDecorationTest, FramesFadeInOneAfterAnotherToRisingAlphas) {
  SceneObject& o = SceneObject::Create("Hover");
  MeshRenderer& first = Sprite(o, "Frame0");
  MeshRenderer& second = Sprite(o, "Frame1");
  second.GetTransform().SetLocalScale(glm::vec3(2.0f));
  auto& hover = o.AddComponent<SquareFrameHoverDecoration>();
  hover.Initialize({0, {0.3f, 0.6f, 0.9f, 1.0f}});
  // Only red, green and blue are taken from the given colour. Its alpha of 1 is replaced by 0 so
  // that the frame can fade in.
  EXPECT_EQ(first.GetMaterial().Color(), glm::vec4(0.3f, 0.6f, 0.9f, 0.0f));
  Seconds(1.4);
  EXPECT_NEAR(first.GetMaterial().Color().a, 0.2f, 1e-3f);
  EXPECT_LT(second.GetMaterial().Color().a, 0.45f) << "the second starts 0.8 s later";
  Seconds(0.8);
  EXPECT_NEAR(second.GetMaterial().Color().a, 0.5f, 1e-3f);
  // First frame: hold 3 s from 1.4 s, then fade out while growing by 0.3.
  Seconds(3.0 + 0.6 - 0.8);
  EXPECT_NEAR(first.GetMaterial().Color().a, 0.0f, 1e-3f);
  EXPECT_NEAR(first.GetTransform().LocalScale().x, 1.3f, 1e-3f);
  EXPECT_NEAR(second.GetTransform().LocalScale().x, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace tw
