#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

// Takes Left and Right as page turns.
class PageProbe : public Component, public IPageHandler {
 public:
  std::vector<int> steps;
  bool OnPage(int step) override {
    if (!IsActiveAndEnabled()) return false;
    steps.push_back(step);
    return true;
  }

 protected:
  void OnEnable() override { FocusNavigator::AddPageHandler(this); }
  void OnDisable() override { FocusNavigator::RemovePageHandler(this); }
};

// Four buttons in a square, a, b above c, d, and two that cannot take the focus.
class FocusNavigatorTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    for (const auto& [name, at] : {std::pair{"a", glm::vec2(-200, 200)},
                                   {"b", {200, 200}},
                                   {"off", {0, 0}},
                                   {"c", {-200, -200}},
                                   {"d", {200, -200}},
                                   {"hidden", {0, -500}}}) {
      Button& b = Image(name, at, {150, 100}).Object().AddComponent<Button>();
      subs.push_back(
          b.OnClickEvent().Subscribe([this, n = std::string(name)] { clicks.push_back(n); }));
    }
    Find("off").Object().GetComponent<Button>()->SetInteractable(false);
    Find("hidden").Object().SetActive(false);
  }
  RectTransform& Find(const std::string& name) {
    return *canvas->GetTransform().Find(name)->Object().GetComponent<RectTransform>();
  }
  FocusNavigator& Focus() { return eventSystem->Focus(); }
  std::string Focused() {
    SceneObject* o = Focus().Focused();
    return o ? o->Name() : "-";
  }
  // Taps each key in turn, one frame apart, and says where the focus went.
  std::string Keys(std::initializer_list<Key> keys) {
    std::string path;
    for (Key k : keys) {
      engine().GetInput().InjectKeyTap(k);
      Frames(1);
      path += Focused();
    }
    return path;
  }

  std::vector<Subscription> subs;
  std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, TabStepsThroughWhatCanBeFocusedInDrawingOrder) {
  EXPECT_EQ(Keys({Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}), "abcda");
  EXPECT_TRUE(Focus().IsRingVisible());
  engine().GetInput().InjectKeyDown(Key::LeftShift);
  EXPECT_EQ(Keys({Key::Tab, Key::Tab}), "dc");
}

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestInTheirDirectionAndStopAtTheEdge) {
  EXPECT_EQ(Keys({Key::Down}), "a");  // the first key picks the first
  EXPECT_EQ(Keys({Key::Right, Key::Right, Key::Down, Key::Left, Key::Up, Key::Left}), "bbdcaa");
}

TEST_F(FocusNavigatorTest, EnterAndSpacePressTheFocusedButtonOnce) {
  Keys({Key::Tab, Key::Tab});
  Keys({Key::Return, Key::Space});
  EXPECT_EQ(clicks, (std::vector<std::string>{"b", "b"}));
  // A pointer press moves the focus quietly: the next key only shows the ring where it is.
  Tap({-200, -200});
  EXPECT_EQ(Focused(), "c");
  EXPECT_FALSE(Focus().IsRingVisible());
  clicks.clear();
  EXPECT_EQ(Keys({Key::Right}), "c");
  EXPECT_TRUE(Focus().IsRingVisible());
  EXPECT_EQ(Keys({Key::Right, Key::Return}), "dd");
  EXPECT_EQ(clicks, std::vector<std::string>{"d"});
  // A press on nothing drops the focus.
  Tap({0, 700});
  EXPECT_EQ(Focused(), "-");
}

TEST_F(FocusNavigatorTest, WhatADialogCoversCannotBeFocused) {
  SceneObject& top = SceneObject::Create("dialog canvas");
  top.AddComponent<Canvas>().sortingOrder = 5;
  Image("blocker", {0, 0}, {1080, 1920}, &top.GetTransform()).SetAlpha(0.3f);
  Image("ok", {0, -700}, {200, 100}, &top.GetTransform()).Object().AddComponent<Button>();
  EXPECT_EQ(Keys({Key::Tab, Key::Tab, Key::Down}), "okokok");
  // Once it lets pointers through, the screen below is reachable again.
  top.GetTransform().Find("blocker")->Object().GetComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(Keys({Key::Tab}), "a");
}

TEST_F(FocusNavigatorTest, InAStageArrowsAreMovesAndPagedViewsTakeLeftAndRight) {
  Keys({Key::Tab});
  Focus().arrowKeysNavigate = false;
  EXPECT_EQ(Keys({Key::Right, Key::Down}), "aa");
  EXPECT_EQ(Keys({Key::Tab}), "b");
  Focus().arrowKeysNavigate = true;
  PageProbe& pager = SceneObject::Create("pager").AddComponent<PageProbe>();
  EXPECT_EQ(Keys({Key::Left, Key::Right, Key::Right, Key::Down}), "bbbd");
  EXPECT_EQ(pager.steps, (std::vector<int>{-1, 1, 1}));
  pager.SetEnabled(false);
  EXPECT_EQ(Keys({Key::Left}), "c");
}

TEST_F(FocusNavigatorTest, FocusScrollsAnElementIntoItsView) {
  UiImage& view = Image("view", {0, 600}, {300, 200});
  view.Object().AddComponent<RectMask>();
  RectTransform& content = Rect("content", &view.GetTransform(), {0, 0}, {300, 1000});
  content.anchorMin = content.anchorMax = {0.5f, 1.0f};
  content.pivot = {0.5f, 1.0f};
  ScrollRect& scroll = view.Object().AddComponent<ScrollRect>(&content);
  scroll.horizontal = false;
  UiImage& far = Image("far", {0, -850}, {200, 100}, &content.GetTransform());
  far.Rect().SetAnchor({0.5f, 1.0f});
  far.Object().AddComponent<Button>();
  Frames(1);
  // Out of the view it still takes the focus (the last one, backwards from nothing), and the
  // view scrolls to show it whole.
  engine().GetInput().InjectKeyDown(Key::LeftShift);
  ASSERT_EQ(Keys({Key::Tab}), "far");
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, 700.0f);
  EXPECT_TRUE(view.Rect().ContainsScreenPoint(Find("far").ScreenRect().Center()));
}

}  // namespace
}  // namespace tw
