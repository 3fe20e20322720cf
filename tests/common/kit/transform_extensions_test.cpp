/*
 * Checks the helpers that set one part of a transform and those that act on the children of an
 * object. The fixture places child under parent with a different offset on each axis, so world and
 * local results differ and a wrong axis shows up. Recorder writes enable and disable calls to a
 * shared log, which makes the order used by SetActiveChildren visible.
 */
#include "common/kit/transform_extensions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/kit/scene_object_extensions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class TransformExtensionsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = &SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 20, 30});
    child = &SceneObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({1, 2, 3});
  }
  SceneObject* parent = nullptr;
  SceneObject* child = nullptr;
  std::vector<std::string> log;  // outlives the objects, which are disabled at teardown
};

// Compares with a tolerance, as positions and angles come out of float arithmetic.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(TransformExtensionsTest, PositionSettersChangeOneAxisInTheirSpace) {
  Transform& t = child->GetTransform();
  TransformExtensions::SetPosY(t, 5);
  // World is parent plus local: x 10 + 1 = 11 and z 30 + 3 = 33 stay, while local y becomes 5 - 20
  // = -15.
  ExpectNear(t.Position(), {11, 5, 33});
  ExpectNear(t.LocalPosition(), {1, -15, 3});
  TransformExtensions::SetLocalPosY(t, 7);
  ExpectNear(t.LocalPosition(), {1, 7, 3});
  // This time local y was set, so world y follows as 20 + 7 = 27.
  ExpectNear(t.Position(), {11, 27, 33});
}

TEST_F(TransformExtensionsTest, ScaleAndRotationSetters) {
  Transform& t = child->GetTransform();
  TransformExtensions::SetScale(t, 0.5f);
  EXPECT_EQ(t.LocalScale(), glm::vec3(0.5f));

  // A non-zero y shows that setting z leaves it alone.
  t.SetLocalEulerAngles({0, 30, 0});
  TransformExtensions::SetLocalRotZ(t, 90);
  ExpectNear(t.LocalEulerAngles(), {0, 30, 90});
  TransformExtensions::SetLocalRotY(t, 270);
  ExpectNear(t.LocalEulerAngles(), {0, 270, 90});
  TransformExtensions::SetLocalRotY(t, -90);  // reads back in 0..360
  ExpectNear(t.LocalEulerAngles(), {0, 270, 90});

  // SetLocalRot gives the same angle to all three axes.
  TransformExtensions::SetLocalRot(t, 0);
  ExpectNear(t.LocalEulerAngles(), {0, 0, 0});
  TransformExtensions::SetLocalRot(t, 20);
  ExpectNear(t.LocalEulerAngles(), {20, 20, 20});
}

TEST_F(TransformExtensionsTest, DestroyChildrenRemovesThemAtTheEndOfTheFrame) {
  SceneObject::Create("second", &parent->GetTransform());
  SceneObject::Create("grandchild", &child->GetTransform());
  SceneObjectExtensions::DestroyChildren(*parent);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 2);  // still there this frame
  Frames(1);
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  // Only parent is left, so grandchild went together with child.
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 1);

  SceneObject& leaf = SceneObject::Create("leaf");
  TransformExtensions::DestroyChildren(leaf.GetTransform());  // no children: nothing happens
  Frames(1);
  // These two are parent and leaf.
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 2);
}

class Recorder : public Component {
 public:
  // Keeps a pointer to the caller's log, so the log must live longer than the component.
  Recorder(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(&log) {}
  void OnDisable() override { log->push_back("disable " + name); }
  void OnEnable() override { log->push_back("enable " + name); }
  std::string name;
  std::vector<std::string>* log;
};

TEST_F(TransformExtensionsTest, SetActiveChildrenGoesFromTheLastChildToTheFirst) {
  child->AddComponent<Recorder>("child", log);
  SceneObject::Create("second", &parent->GetTransform()).AddComponent<Recorder>("second", log);
  // Drops whatever adding the components has logged, so that only the calls made by
  // SetActiveChildren are compared.
  log.clear();
  SceneObjectExtensions::SetActiveChildren(*parent, false);
  EXPECT_EQ(log, (std::vector<std::string>{"disable second", "disable child"}));
  EXPECT_TRUE(parent->ActiveSelf());
  EXPECT_FALSE(child->ActiveSelf());
  log.clear();
  SceneObjectExtensions::SetActiveChildren(*parent, true);
  EXPECT_EQ(log, (std::vector<std::string>{"enable second", "enable child"}));

  // Without children nothing changes, and the object itself stays active.
  SceneObject& lonely = SceneObject::Create("lonely");
  SceneObjectExtensions::SetActiveChildren(lonely, false);
  EXPECT_TRUE(lonely.ActiveSelf());
}

}  // namespace
}  // namespace tw
