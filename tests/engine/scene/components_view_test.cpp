/*
 * Checks the view that GetComponents returns: it shows the components of the requested type,
 * derived types included, in the order they were added, and can be walked both ways. Its extent is
 * fixed when it is made, so components added during a walk turn up only in a later lookup.
 */
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

struct Tag : Component {
  explicit Tag(int id) : id(id) {}
  int id;
};
struct Other : Component {};
struct SubTag : Tag {
  using Tag::Tag;
};

std::vector<int> Ids(const SceneObject& o) {
  std::vector<int> ids;
  for (Tag* t : o.GetComponents<Tag>()) ids.push_back(t->id);
  return ids;
}

class ComponentsViewTest : public test::EngineTest {};

TEST_F(ComponentsViewTest, WalksTheMatchesInOrderBothWays) {
  SceneObject& o = SceneObject::Create("o");
  EXPECT_TRUE(o.GetComponents<Tag>().empty());
  o.AddComponent<Other>();
  o.AddComponent<Tag>(1);
  o.AddComponent<Other>();
  o.AddComponent<SubTag>(2);
  o.AddComponent<Tag>(3);
  o.AddComponent<Other>();
  EXPECT_EQ(Ids(o), (std::vector<int>{1, 2, 3}));
  std::vector<int> backwards;
  const auto view = o.GetComponents<Tag>();
  for (auto it = view.rbegin(); it != view.rend(); ++it) backwards.push_back((*it)->id);
  EXPECT_EQ(backwards, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(std::distance(view.begin(), view.end()), 3);
  // The two iterators come from separate views of the same object, so they have to be comparable
  // across views.
  EXPECT_TRUE(o.GetComponents<Component>().begin() != o.GetComponents<Component>().end());
}

TEST_F(ComponentsViewTest, ComponentsAddedDuringTheWalkWaitForTheNextLookup) {
  SceneObject& o = SceneObject::Create("o");
  o.AddComponent<Tag>(1);
  o.AddComponent<Tag>(2);
  std::vector<int> seen;
  // Each visit adds one more, growing (and moving) the list under the walk.
  for (Tag* t : o.GetComponents<Tag>()) {
    seen.push_back(t->id);
    // Adds 11 and 12. A walk that followed the growing list would reach 11, add 21 and not come to
    // an end.
    o.AddComponent<Tag>(t->id + 10);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(Ids(o), (std::vector<int>{1, 2, 11, 12}));
}

}  // namespace
}  // namespace tw
