/*
 * Checks how PoolList shows a list of strings with elements it keeps and reuses. The factory
 * counts the elements it makes in made, and NameElement records the data and index given to Init,
 * so the tests can tell new elements from reused ones. With the delay off, Show finishes before it
 * returns; with it on, each newly made element takes a frame.
 */
#include "common/kit/screens/pool_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/kit/kit_ui_fixture.h"

namespace tw {
namespace {

// An element that remembers what it was given.
class NameElement : public PoolElement<std::string> {
 public:
  void Init(const std::string& data, int idx) override {
    shown = data;
    index = idx;
    ++inits;
  }
  std::string shown;
  int index = -1;
  int inits = 0;
};

class PoolListTest : public test::KitUiTest {
 protected:
  PoolList<std::string>& MakeList(bool isDelay) {
    RectTransform& content = Rect("Content");
    SceneObject& listObject = SceneObject::Create("List");
    return listObject.AddComponent<PoolList<std::string>>(
        [this](Transform& parent) -> PoolElement<std::string>& {
          ++made;
          return Rect("Element", &parent).Object().AddComponent<NameElement>();
        },
        &content.GetTransform(), isDelay);
  }
  static std::vector<std::string> Shown(const PoolList<std::string>& list) {
    std::vector<std::string> out;
    // The cast holds because MakeList's factory makes nothing but NameElement.
    for (auto* e : list.ActiveElements()) out.push_back(static_cast<NameElement*>(e)->shown);
    return out;
  }

  int made = 0;
};

TEST_F(PoolListTest, ShowingAgainReusesInactiveElementsInOrder) {
  PoolList<std::string>& list = MakeList(false);
  int completed = 0;
  list.Show({"a", "b", "c"}, [&] { ++completed; });
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(completed, 1);
  // A copy of the pool's pointers, to recognise the same elements after the next calls.
  const std::vector<PoolElement<std::string>*> first = list.PoolElements();

  // The completion callback is optional.
  list.Show({"x", "y"});
  EXPECT_EQ(made, 3) << "nothing new for a shorter list";
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(list.ActiveElements(), (std::vector<PoolElement<std::string>*>{first[0], first[1]}))
      << "the first inactive elements, in pool order";
  EXPECT_FALSE(first[2]->Object().ActiveSelf());
  // Init runs again on reuse and gives the position in the new list.
  EXPECT_EQ(static_cast<NameElement*>(first[1])->index, 1);

  list.Show({"p", "q", "r", "s"});
  EXPECT_EQ(made, 4) << "one more only when the pool runs out";
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"p", "q", "r", "s"}));
  EXPECT_EQ(static_cast<NameElement*>(list.PoolElements()[3])->index, 3);

  list.HideAll();
  EXPECT_TRUE(list.ActiveElements().empty());
  // Hiding keeps the elements in the pool for the next Show.
  EXPECT_EQ(list.PoolElements().size(), 4u);
}

TEST_F(PoolListTest, WithDelayEachNewElementTakesAFrameAndReusedOnesDoNot) {
  PoolList<std::string>& list = MakeList(true);
  bool completed = false;
  list.Show({"a", "b", "c"}, [&] { completed = true; });
  // The first element is made inside Show, before any frame has passed.
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(list.ActiveElements().empty()) << "the new element waits for the next frame";
  Frames(1);
  EXPECT_EQ(Shown(list), std::vector<std::string>{"a"});
  // Two more frames for b and c, three in all.
  Frames(2);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(completed);

  completed = false;
  list.Show({"x", "y", "z"}, [&] { completed = true; });
  EXPECT_TRUE(completed) << "a reused element costs no frame";
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"x", "y", "z"}));
}

}  // namespace
}  // namespace tw
