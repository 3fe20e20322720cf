/*
 * Checks the tweens that move, turn and scale a transform, and the generic ones for vectors. The
 * fixture puts a child under a parent moved 10 along x, so world and local positions differ by a
 * known amount. Tests step the manager directly and look at the transform partway as well as at
 * the end, since for rotations the end alone often cannot tell which way was taken.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class TweenTransformTest : public test::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, before any scene object is created.
    EngineTest::SetUp();
    parent = &SceneObject::Create("parent").GetTransform();
    parent->SetLocalPosition({10, 0, 0});
    child = &SceneObject::Create("child", parent).GetTransform();
  }
  void Update(double dt) { engine().GetTweens().Update(dt, dt); }
  static void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
  }
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1. The dot is the cosine of half the angle between the two, so the tolerance allows about
  // half a degree.
  static void ExpectSameRotation(const glm::quat& actual, const glm::vec3& euler) {
    EXPECT_NEAR(std::abs(glm::dot(actual, EulerToQuat(euler))), 1.0f, 1e-5)
        << "expected euler " << euler.x << " " << euler.y << " " << euler.z;
  }
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TweenTransformTest, MoveWorksInWorldSpaceAndLocalMoveInTheParentsSpace) {
  // The child starts at world x 10, so halfway to 12 is 11, and the end is 2 in the parent's
  // space.
  Tweens::Move(*child, {12, 0, 0}, 1.0).SetEase(Ease::Linear);
  Update(0.5);
  ExpectVec(child->Position(), {11, 0, 0});
  Update(0.5);
  ExpectVec(child->LocalPosition(), {2, 0, 0});

  Tweens::LocalMove(*child, {1, 2, 3}, 1.0);
  Update(1.0);
  ExpectVec(child->LocalPosition(), {1, 2, 3});
  ExpectVec(child->Position(), {11, 2, 3});
}

// Each tween may write just its own axis. If either put back a whole position remembered from its
// start, the 5 added to x midway would be lost instead of giving 10 + 5 = 15.
TEST_F(TweenTransformTest, OneAxisMovesLeaveTheOtherAxesToOthers) {
  Tweens::MoveY(*child, 4.0f, 1.0).SetEase(Ease::Linear);
  Tweens::LocalMoveZ(*child, -2.0f, 1.0).SetEase(Ease::Linear);
  Update(0.5);
  child->SetLocalPosition(child->LocalPosition() + glm::vec3(5, 0, 0));  // someone else moves x
  Update(0.5);
  ExpectVec(child->Position(), {15, 4, -2});
}

TEST_F(TweenTransformTest, RelativeMoveAddsToWhereTheObjectIsWhenItStarts) {
  child->SetPosition({3, -6, 0});
  Tweens::Move(*child, {0, 6, 0}, 0.6).SetRelative().SetEase(Ease::OutBack).SetDelay(0.2);
  child->SetPosition({3, -5, 0});  // moved again before the tween starts
  // Uses up exactly the delay. The start is then y = -5, not the -6 at creation, so the end is -5
  // + 6 = 1.
  Update(0.2);
  Update(0.3);
  EXPECT_GT(child->Position().y, 0.0f);  // out-back goes past the end before settling
  Update(0.3);
  ExpectVec(child->Position(), {3, 1, 0});
}

TEST_F(TweenTransformTest, FastBeyond360TurnsThroughTheWholeAngle) {
  TweenHandle h = Tweens::LocalRotate(*child, {0, 0, 720}, 1.0, RotateMode::FastBeyond360)
                      .SetEase(Ease::Linear);
  // Two full turns: an eighth of the time is a quarter turn, at half time one full turn.
  Update(0.125);
  ExpectSameRotation(child->LocalRotation(), {0, 0, 90});
  Update(0.125);
  ExpectSameRotation(child->LocalRotation(), {0, 0, 180});
  Update(0.25);
  ExpectSameRotation(child->LocalRotation(), {0, 0, 0});
  // At 0.625 the angle is 450, which looks like 90; the end at 720 looks like no turn at all.
  Update(0.125);
  ExpectSameRotation(child->LocalRotation(), {0, 0, 90});
  Update(0.375);
  EXPECT_FALSE(h.IsActive());
  ExpectSameRotation(child->LocalRotation(), {0, 0, 0});
}

TEST_F(TweenTransformTest, FastTakesTheShortestWay) {
  // 0 -> 270 is a quarter turn backwards; 0 -> 720 is no turn at all.
  Tweens::LocalRotate(*child, {0, 270, 0}, 1.0).SetEase(Ease::Linear);
  // Halfway is the telling moment: the short way gives -45 and the long way would give 135, while
  // at the end both look the same.
  Update(0.5);
  ExpectSameRotation(child->LocalRotation(), {0, -45, 0});
  Update(0.5);
  ExpectSameRotation(child->LocalRotation(), {0, 270, 0});

  Transform& other = SceneObject::Create("other").GetTransform();
  Tweens::LocalRotate(other, {0, 0, 720}, 1.0).SetEase(Ease::Linear);
  Update(0.5);
  // 720 degrees is the same as 0, so the object must stand still midway too.
  ExpectSameRotation(other.LocalRotation(), {0, 0, 0});
}

TEST_F(TweenTransformTest, RelativeFastRotationTurnsByTheGivenAngles) {
  Tweens::LocalRotate(*child, {90, 0, 0}, 1.0).SetRelative().SetEase(Ease::Linear);
  Update(1.0);
  // The child is at 90 now, so a relative -90 is halfway at 45. Taken as an absolute end, it would
  // be halfway at 0.
  Tweens::LocalRotate(*child, {-90, 0, 0}, 1.0).SetRelative().SetEase(Ease::Linear);
  Update(0.5);
  ExpectSameRotation(child->LocalRotation(), {45, 0, 0});
}

// The child has no turn of its own, but its world angles start at (0, 90, 0) because of the
// parent. The blend goes angle by angle, so halfway to (0, 0, 90) is (0, 45, 45); the direct turn
// between the two rotations would pass through another orientation.
TEST_F(TweenTransformTest, WorldRotationStartsFromTheWorldAnglesTheParentGives) {
  parent->SetLocalEulerAngles({0, 90, 0});
  Tweens::Rotate(*child, {0, 0, 90}, 1.0).SetEase(Ease::Linear);
  Update(0.5);
  ExpectSameRotation(child->Rotation(), {0, 45, 45});
  Update(0.5);
  ExpectSameRotation(child->Rotation(), {0, 0, 90});
  // The parent keeps its own rotation; the child's alone makes up the difference.
  ExpectSameRotation(parent->LocalRotation(), {0, 90, 0});
}

TEST_F(TweenTransformTest, EndlessIncrementalRotationKeepsOnTurning) {
  // 90 degrees a second, each loop going on from where the last ended.
  Tweens::LocalRotate(*child, {0, 90, 0}, 1.0, RotateMode::FastBeyond360)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // 4.5 seconds at 90 degrees each make 405, which is one full turn and 45.
  for (int i = 0; i < 9; ++i) Update(0.5);
  ExpectSameRotation(child->LocalRotation(), {0, 45, 0});
}

TEST_F(TweenTransformTest, ScaleTweensTheLocalScale) {
  // A single number is the end for all three axes, so 1 to 3 is 2 halfway.
  Tweens::Scale(*child, 3.0f, 1.0).SetEase(Ease::Linear);
  Update(0.5);
  ExpectVec(child->LocalScale(), {2, 2, 2});
  Update(0.5);
  // Starts from the scale of 3 that the first tween left.
  Tweens::Scale(*child, glm::vec3(1, 2, 3), 0.5);
  Update(0.5);
  ExpectVec(child->LocalScale(), {1, 2, 3});
}

TEST_F(TweenTransformTest, GenericTweensCoverEveryVectorSize) {
  glm::vec2 v2{0};
  glm::vec4 colour{1, 1, 1, 0};
  Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1.0)
      .SetEase(Ease::Linear);
  Tweens::To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1, 0, 0, 1), 1.0)
      .SetEase(Ease::Linear);
  // Alpha rises from 0 to 1 while green falls from 1 to 0, so both meet at 0.5; red has the same
  // start and end.
  Update(0.5);
  EXPECT_NEAR(v2.x, 1.0f, 1e-6);
  EXPECT_NEAR(v2.y, 2.0f, 1e-6);
  EXPECT_NEAR(colour.g, 0.5f, 1e-6);
  EXPECT_NEAR(colour.a, 0.5f, 1e-6);
}

}  // namespace
}  // namespace tw
