/*
 * Checks how transforms combine down a parent chain and how Euler degrees convert to quaternions
 * and back. The fixture tests build objects in the active scene through Make, set local or world
 * values, and read the other side back, so getters and setters are tested against each other.
 * Re-parenting, sibling order and the scene's root list are covered with the same helpers. The
 * Euler tests need no engine and call the conversion functions directly. Comparisons go through
 * tolerance helpers that allow for rounding and for equal turns written in different ways.
 */
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/euler.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

constexpr float EPS = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected,
                                float eps = EPS) {
  // Each component is held to the limit on its own. A NaN fails here too, because every comparison
  // with NaN is false.
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(eps)))) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation: q and -q are the same turn.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, and the
  // outer abs folds q and -q together. The 1e-5 margin lets through turns that differ by up to
  // about half a degree.
  if (std::abs(std::abs(glm::dot(a, b)) - 1.0f) < 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ";
}

// Angles compared on the circle, so 359.99998 matches 0.
::testing::AssertionResult SameAngles(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    // Example: 359.99998 against 0 gives d = 359.99998, and the shorter way round, 360 - d, is
    // 0.00002, well under the 0.01 degree limit.
    float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    if (std::min(d, 360.0f - d) > 1e-2f) {
      return ::testing::AssertionFailure()
             << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
             << expected.x << ", " << expected.y << ", " << expected.z << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Catches both infinity and NaN, the two results a division by a zero scale can leave.
bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class TransformTest : public test::EngineTest {
 protected:
  // Returns only the transform; tests that need the object get it back through Object(). Without a
  // parent the object joins the active scene's roots.
  Transform& Make(const std::string& name, Transform* parent = nullptr) {
    return SceneObject::Create(name, parent).GetTransform();
  }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  Transform& root = Make("root");
  root.SetLocalPosition({10, 0, 0});
  root.SetLocalEulerAngles({0, 90, 0});
  root.SetLocalScale({2, 2, 2});
  Transform& child = Make("child", &root);
  child.SetLocalPosition({1, 0, 0});
  child.SetLocalEulerAngles({0, 90, 0});
  Transform& leaf = Make("leaf", &child);
  leaf.SetLocalPosition({0, 1, 1});

  // +x turned 90 degrees about y points to -z; scaled by 2.
  EXPECT_TRUE(Near(child.Position(), {10, 0, -2}));
  EXPECT_TRUE(SameRotation(child.Rotation(), EulerToQuat({0, 180, 0})));
  EXPECT_TRUE(SameAngles(child.EulerAngles(), {0, 180, 0}));
  EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
  // Leaf: (0,1,1) turned 180 about y is (0,1,-1), times 2, from the child.
  EXPECT_TRUE(Near(leaf.Position(), {10, 2, -4}));
  EXPECT_TRUE(Near(leaf.InverseTransformPoint(leaf.Position()), {0, 0, 0}));
  EXPECT_TRUE(Near(child.TransformPoint({0, 1, 1}), leaf.Position()));

  // Setting the world pose writes the local one that produces it.
  leaf.SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(leaf.Position(), {0, 0, 0}));
  // The child sits at (10,0,-2) turned 180 about y with scale 2. The offset to the world origin is
  // (-10,0,2); undoing the turn gives (10,0,-2), and halving gives (5,0,-1).
  EXPECT_TRUE(Near(leaf.LocalPosition(), {5, 0, -1}));
  leaf.SetRotation(glm::quat(1, 0, 0, 0));
  // To cancel the child's 180 about y the leaf needs the inverse turn, which is again 180 about y.
  EXPECT_TRUE(SameRotation(leaf.LocalRotation(), EulerToQuat({0, 180, 0})));
  leaf.SetEulerAngles({0, 270, 0});
  // World 270 minus the child's 180 leaves 90 locally.
  EXPECT_TRUE(SameAngles(leaf.LocalEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(SameAngles(leaf.EulerAngles(), {0, 270, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
  Transform& parent = Make("parent");
  parent.SetLocalPosition({5, 1, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 2});

  Transform& kept = Make("kept");
  kept.SetLocalPosition({1, 2, 3});
  kept.SetLocalEulerAngles({0, 30, 0});
  // Without a second argument the world pose is kept, so the local values have to be rewritten
  // against the new parent.
  kept.SetParent(&parent);
  EXPECT_TRUE(Near(kept.Position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(kept.Rotation(), EulerToQuat({0, 30, 0})));
  EXPECT_TRUE(Near(kept.LossyScale(), {1, 1, 1}));
  // World scale 1 under a parent scaled by 2 needs a local scale of 0.5.
  EXPECT_TRUE(Near(kept.LocalScale(), {0.5f, 0.5f, 0.5f}));

  Transform& moved = Make("moved");
  moved.SetLocalPosition({1, 0, 0});
  // With false the local values stay as they are, and the object jumps to wherever the parent puts
  // them.
  moved.SetParent(&parent, false);
  EXPECT_TRUE(Near(moved.LocalPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(moved.Position(), {5, 3, 0}));  // +x turned about z is +y, times 2

  // Back to the root, keeping the world pose.
  kept.SetParent(nullptr);
  EXPECT_EQ(kept.Parent(), nullptr);
  EXPECT_TRUE(Near(kept.LocalPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(kept.LocalScale(), {1, 1, 1}));
  EXPECT_TRUE(SameAngles(kept.LocalEulerAngles(), {0, 30, 0}));
}

TEST_F(TransformTest, SetParentRefusesLoopsAndTracksRoots) {
  Transform& a = Make("a");
  Transform& b = Make("b", &a);
  Transform& c = Make("c", &b);
  Scene& scene = engine().GetWorld().ActiveScene();
  // Only a has no parent; b and c are reachable through it and must not be listed as roots.
  ASSERT_EQ(scene.Roots().size(), 1u);

  a.SetParent(&c);  // would make a loop
  // Being its own parent is refused as well. Both calls leave the hierarchy exactly as it was,
  // which the next two checks confirm from either end.
  a.SetParent(&a);
  EXPECT_EQ(a.Parent(), nullptr);
  EXPECT_EQ(c.Parent(), &b);

  // Leaving b has to update two lists: c is added to the scene's roots and dropped from b's
  // children. Going under a then takes it off the roots again.
  c.SetParent(nullptr);
  EXPECT_EQ(scene.Roots().size(), 2u);
  EXPECT_EQ(b.ChildCount(), 0);
  c.SetParent(&a);
  EXPECT_EQ(scene.Roots().size(), 1u);
  EXPECT_TRUE(c.IsChildOf(a));
  EXPECT_FALSE(a.IsChildOf(c));
  EXPECT_EQ(a.Find("c"), &c);
  EXPECT_EQ(a.Find("b"), &b);
  EXPECT_EQ(a.Find("nothing"), nullptr);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
  Transform& parent = Make("parent");
  Transform& a = Make("a", &parent);
  Transform& b = Make("b", &parent);
  Transform& c = Make("c", &parent);
  // Reads the children afresh on each call, so every check sees the order after the latest change.
  auto names = [&] {
    std::string s;
    for (Transform* t : parent.Children()) s += t->Object().Name();
    return s;
  };
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  // Moving takes the child out and inserts it at the index, and the others shift along: abc
  // becomes cab.
  c.SetSiblingIndex(0);
  EXPECT_EQ(names(), "cab");
  c.SetAsLastSibling();
  EXPECT_EQ(names(), "abc");
  a.SetSiblingIndex(99);  // clamped
  EXPECT_EQ(names(), "bca");
  // Clamped at the low end too, so -5 means index 0.
  a.SetSiblingIndex(-5);
  EXPECT_EQ(names(), "abc");
  EXPECT_EQ(parent.GetChild(2), &c);
  // A new child goes last.
  Make("d", &parent);
  EXPECT_EQ(names(), "abcd");
}

TEST_F(TransformTest, RootObjectsHaveASiblingOrderToo) {
  Transform& a = Make("a");
  Transform& b = Make("b");
  Transform& c = Make("c");
  EXPECT_EQ(c.GetSiblingIndex(), 2);
  // The same rules apply to the root list: a, b, c becomes c, a, b here, and moving a to the end
  // then gives c, b, a.
  c.SetSiblingIndex(0);
  EXPECT_EQ(c.GetSiblingIndex(), 0);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  a.SetAsLastSibling();
  const auto& roots = engine().GetWorld().ActiveScene().Roots();
  ASSERT_EQ(roots.size(), 3u);
  EXPECT_EQ(roots[0], &c.Object());
  EXPECT_EQ(roots[1], &b.Object());
  EXPECT_EQ(roots[2], &a.Object());
}

TEST_F(TransformTest, ParentScaledToNothingLeavesFiniteLocalValues) {
  // A parent in the middle of a pop-in can have zero scale.
  Transform& parent = Make("parent");
  parent.SetLocalPosition({1, 2, 3});
  parent.SetLocalScale({0, 0, 0});
  Transform& child = Make("child");
  child.SetLocalPosition({5, 5, 5});
  child.SetLocalScale({2, 2, 2});
  // Keeping the world pose means dividing by the parent's scale, here zero on each axis.
  // Unguarded, that would store infinity or NaN in the local values.
  child.SetParent(&parent);
  child.SetPosition({7, 7, 7});
  EXPECT_TRUE(Finite(child.LocalPosition()));
  EXPECT_TRUE(Finite(child.LocalScale()));
  // Zero scale collapses every local offset onto the parent's own position, so the requested
  // (7,7,7) cannot be reached.
  EXPECT_TRUE(Near(child.Position(), {1, 2, 3}));
  // Once the parent grows back, the stored local values count again; a bad one would show up in
  // the world position now.
  parent.SetLocalScale({1, 1, 1});
  EXPECT_TRUE(Finite(child.Position()));
}

TEST(EulerTest, AnglesComposeYThenXThenZ) {
  // R = Ry * Rx * Rz: z is applied first.
  const glm::quat q = EulerToQuat({0, 90, 90});
  EXPECT_TRUE(Near(q * glm::vec3(1, 0, 0), {0, 1, 0}));
  const glm::quat r = EulerToQuat({90, 90, 0});
  // x first: +y goes to +z, then y turns +z to +x.
  EXPECT_TRUE(Near(r * glm::vec3(0, 1, 0), {1, 0, 0}));
  const glm::quat expected = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1));
  EXPECT_TRUE(SameRotation(EulerToQuat({30, 20, 40}), expected));
}

// Angles in degrees as x, y, z: what is set, and the form expected when it is read back.
struct EulerCase {
  glm::vec3 in;
  glm::vec3 out;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameTurnInZeroTo360) {
  const EulerCase& c = GetParam();
  const glm::vec3 read = QuatToEuler(EulerToQuat(c.in));
  // The range is checked exactly because SameAngles works on the circle and would accept 360 in
  // place of 0.
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(read[i], 0.0f);
    EXPECT_LT(read[i], 360.0f);
  }
  EXPECT_TRUE(SameAngles(read, c.out));
  // Guards the cases where the angles read back differ from those set: they must still describe
  // the same turn.
  EXPECT_TRUE(SameRotation(EulerToQuat(read), EulerToQuat(c.in)));
}

// A turn with x past 90 equals one with 180 - x and with y and z each shifted by 180, so (120,0,0)
// reads as (60,180,180). An x of 300 stays, since it is -60 and within a quarter turn.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 30, 0}, {0, 30, 0}},
                      EulerCase{{0, 30, 90}, {0, 30, 90}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{0, 90, 0}, {0, 90, 0}}, EulerCase{{0, 180, 0}, {0, 180, 0}},
                      EulerCase{{0, 270, 0}, {0, 270, 0}}, EulerCase{{0, 0, 180}, {0, 0, 180}},
                      EulerCase{{0, 0, 270}, {0, 0, 270}}, EulerCase{{45, 0, 0}, {45, 0, 0}},
                      EulerCase{{-30, 0, 0}, {330, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                      EulerCase{{0, 450, 0}, {0, 90, 0}}, EulerCase{{0, 0, -720}, {0, 0, 0}},
                      EulerCase{{300, 200, 100}, {300, 200, 100}},
                      EulerCase{{89, 10, 20}, {89, 10, 20}},
                      // x beyond a quarter turn reads back as the equivalent with x in range.
                      EulerCase{{180, 0, 0}, {0, 180, 180}}, EulerCase{{120, 0, 0}, {60, 180, 180}},
                      // Gimbal lock: the whole turn about the vertical lands in y.
                      EulerCase{{90, 0, 0}, {90, 0, 0}}, EulerCase{{90, 30, 0}, {90, 30, 0}},
                      EulerCase{{270, 0, 0}, {270, 0, 0}}));

TEST_F(TransformTest, ReplacingOneAngleKeepsTheOthers) {
  Transform& t = Make("t");
  t.SetLocalEulerAngles({0, 30, 0});
  glm::vec3 e = t.LocalEulerAngles();
  e.z = 90;
  t.SetLocalEulerAngles(e);
  EXPECT_TRUE(SameAngles(t.LocalEulerAngles(), {0, 30, 90}));
  // Quarter turns about one axis at a time, as a rolling cube does, stay on whole angles.
  for (int i = 0; i < 7; ++i) {
    glm::vec3 a = t.LocalEulerAngles();
    a.y += 90;
    t.SetLocalEulerAngles(a);
  }
  EXPECT_TRUE(SameAngles(t.LocalEulerAngles(), {0, 300, 90}));
}

TEST(EulerTest, NormalizeAngleLandsInZeroTo360) {
  struct Case {
    float in;
    float out;
  };
  // The -1e-7 case is the delicate one: adding 360 in float rounds to exactly 360, which lies
  // outside the half-open range, so it has to come out as 0.
  for (const Case& c : {Case{0, 0}, Case{360, 0}, Case{-90, 270}, Case{725, 5}, Case{-1e-7f, 0},
                        Case{359.5f, 359.5f}, Case{-360, 0}}) {
    const float a = NormalizeAngle(c.in);
    EXPECT_GE(a, 0.0f) << c.in;
    EXPECT_LT(a, 360.0f) << c.in;
    EXPECT_NEAR(a, c.out, 1e-3f) << c.in;
  }
}

}  // namespace
}  // namespace tw
