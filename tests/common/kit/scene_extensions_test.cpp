/*
 * Builds small object trees and compares what SceneExtensions::GetComponentsInScene returns with
 * hand-written lists. Names turns the found Tag components into strings, so one comparison checks
 * both which components were found and in what order. Other is a second component type that shows
 * the search filters by type.
 */
#include "common/kit/scene_extensions.h"

#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

class Tag : public Component {
 public:
  explicit Tag(std::string n) : name(std::move(n)) {}
  std::string name;
};
class Other : public Component {};

using SceneExtensionsTest = test::EngineTest;

std::vector<std::string> Names(const std::vector<Tag*>& tags) {
  std::vector<std::string> out;
  for (Tag* t : tags) out.push_back(t->name);
  return out;
}

TEST_F(SceneExtensionsTest, FindsComponentsRootByRootDepthFirstSkippingInactiveObjects) {
  SceneObject& a = SceneObject::Create("a");
  a.AddComponent<Tag>("a");
  SceneObject& a1 = SceneObject::Create("a1", &a.GetTransform());
  a1.AddComponent<Tag>("a1");
  a1.AddComponent<Tag>("a1 second");
  SceneObject& a1x = SceneObject::Create("a1x", &a1.GetTransform());
  a1x.AddComponent<Tag>("a1x");
  SceneObject& a2 = SceneObject::Create("a2", &a.GetTransform());
  a2.AddComponent<Tag>("a2");
  a2.AddComponent<Other>();
  SceneObject& off = SceneObject::Create("off", &a.GetTransform());
  off.AddComponent<Tag>("off");
  // This child is active itself and is left out only because its parent is switched off below.
  SceneObject::Create("off child", &off.GetTransform()).AddComponent<Tag>("off child");
  off.SetActive(false);
  SceneObject& b = SceneObject::Create("b");
  b.AddComponent<Other>();
  // b has no Tag, yet the search must go on into its children to find this one.
  SceneObject::Create("b1", &b.GetTransform()).AddComponent<Tag>("b1");
  SceneObject& c = SceneObject::Create("c");
  c.AddComponent<Tag>("c");
  // Covers an inactive root, where off covers an inactive child.
  c.SetActive(false);

  Scene& scene = engine().GetWorld().ActiveScene();
  EXPECT_EQ(Names(SceneExtensions::GetComponentsInScene<Tag>(scene)),
            (std::vector<std::string>{"a", "a1", "a1 second", "a1x", "a2", "b1"}));
  // One on a2 and one on b.
  EXPECT_EQ(SceneExtensions::GetComponentsInScene<Other>(scene).size(), 2u);
}

TEST_F(SceneExtensionsTest, OnlyTheGivenSceneIsSearched) {
  SceneObject& kept = SceneObject::Create("kept");
  kept.AddComponent<Tag>("kept");
  // Moves the object to the persistent scene, so the active scene no longer lists it.
  kept.DontDestroyOnLoad();
  SceneObject::Create("here").AddComponent<Tag>("here");
  EXPECT_EQ(Names(SceneExtensions::GetComponentsInScene<Tag>(engine().GetWorld().ActiveScene())),
            (std::vector<std::string>{"here"}));
  EXPECT_EQ(
      Names(SceneExtensions::GetComponentsInScene<Tag>(engine().GetWorld().PersistentScene())),
      (std::vector<std::string>{"kept"}));
}

}  // namespace
}  // namespace tw
