/*
 * Drives a paged scroll view with simulated drags, taps and keys and checks which page it lands
 * on. PageScrollHandler is the shared hub: it holds the page index and count, clamps requests, and
 * the scroll view, dots and buttons follow it. A page change moves the content with a short snap,
 * while Initialize places it at once. The fixture collects the reported pages in shown, and a test
 * must call Init before it can expect any pages.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/kit/button_extensions.h"
#include "common/kit/page_scroll_buttons.h"
#include "common/kit/page_scroll_dot_view.h"
#include "common/kit/page_scroll_handler.h"
#include "common/kit/page_scroll_rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

constexpr float PAGE_WIDTH = 1020.0f;  // 1000 wide pages, 20 apart

SceneObject& MakeRectObject(const char* name, Transform& parent, glm::vec2 size) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.AddComponent<RectTransform>().sizeDelta = size;
  return o;
}

// Pages as wide as a 1000x600 viewport at the canvas centre, in a row 20 apart.
class PageScrollTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The hub and the button guard are reached through static calls, so values from an earlier
    // test would otherwise carry over.
    PageScrollHandler::ResetForTests();
    ButtonExtensions::ResetGuard();
    UiImage& view = Image("viewport", {0, 0}, {1000, 600});
    view.Object().AddComponent<RectMask>();
    content = &Rect("content", &view.GetTransform());
    // Anchors and pivot sit on the viewport's left edge, so x is 0 on page 0 and -1020 * n on page
    // n.
    content->anchorMin = {0, 0};
    content->anchorMax = {0, 1};
    content->pivot = {0, 0.5f};
    content->sizeDelta = {0, 0};
    content->Object().AddComponent<LayoutGroup>().spacing = 20;
    // The factory makes pages of 10x10; the callback in Init gives them the viewport's size, from
    // which the page width of 1000 + 20 follows.
    pages = &view.Object().AddComponent<PageScrollRect>(
        content, nullptr, [](Transform& parent) -> SceneObject& {
          return MakeRectObject("page", parent, {10, 10});
        });
    pages->OnShowPage = [this](int index) { shown.push_back(index); };
  }
  void TearDown() override {
    PageScrollHandler::ResetForTests();
    UiTest::TearDown();
  }
  void Init(int count, int firstPage) {
    pages->Initialize(
        count,
        [this](int, SceneObject& page) {
          page.GetComponent<RectTransform>()->SetSize(pages->Viewport().Size());
        },
        firstPage);
  }
  // The finger moves `total` sideways, 10 a frame, and `last` in the frame before it lifts.
  // Returns where the content was let go.
  float Drag(float total, float last) {
    glm::vec2 at{0, 0};
    Down(at);
    Frames(1);
    // The way covered before the last frame. It can be longer than the total: for a total of -80
    // with a last of 40, the finger first goes 120 left in 12 frames and then 40 back to the
    // right.
    const float before = total - last;
    const float step = before < 0 ? -10.0f : 10.0f;
    for (float moved = 0; std::abs(moved) < std::abs(before); moved += step) {
      // When less than 10 is left, the step covers just that, so the finger ends exactly on the
      // planned distance.
      at.x += std::abs(before - moved) < 10.0f ? before - moved : step;
      Move(at);
      Frames(1);
    }
    at.x += last;
    Move(at);
    Frames(1);
    // Read before the finger lifts, because the release starts the snap that moves the content.
    const float released = X();
    Up(at);
    Frames(1);
    return released;
  }
  // Counts 60 frames a second and adds one as a margin: a snap of 0.25 seconds would get 15 + 1 =
  // 16 frames.
  void FinishSnap() { Frames(static_cast<int>(std::ceil(pages->snapDuration * 60)) + 1); }
  float X() const { return content->anchoredPosition.x; }
  int Page() const { return PageScrollHandler::CurrentPageIndex().Value(); }

  RectTransform* content = nullptr;
  PageScrollRect* pages = nullptr;
  std::vector<int> shown;
};

TEST_F(PageScrollTest, InitializePlacesTheFirstPageAtOnceAndReplacesThePages) {
  Init(4, 2);
  EXPECT_FLOAT_EQ(pages->PageWidth(), PAGE_WIDTH);
  EXPECT_FLOAT_EQ(X(), -2040.0f);
  EXPECT_FALSE(pages->IsSnapping());
  EXPECT_EQ(shown, std::vector<int>{2});
  EXPECT_EQ(content->GetTransform().ChildCount(), 4);
  EXPECT_EQ(PageScrollHandler::CurrentPageCount().Value(), 4);

  // A snap in flight is completed by the next Initialize, which places its page at once.
  PageScrollHandler::ChangePage(3);
  EXPECT_TRUE(pages->IsSnapping());
  Init(3, 1);
  EXPECT_FALSE(pages->IsSnapping());
  EXPECT_FLOAT_EQ(X(), -PAGE_WIDTH);
  EXPECT_EQ(content->GetTransform().ChildCount(), 3);
  // A snap that was still running would move the content off its page in these frames.
  Frames(3);
  EXPECT_FLOAT_EQ(X(), -PAGE_WIDTH);
  // 2 and 1 come from the two Init calls, 3 from ChangePage.
  EXPECT_EQ(shown, (std::vector<int>{2, 3, 1}));

  // No pages: the content is emptied and the hub keeps what it had.
  Init(0, 0);
  EXPECT_EQ(content->GetTransform().ChildCount(), 0);
  EXPECT_EQ(PageScrollHandler::CurrentPageCount().Value(), 3);
}

TEST_F(PageScrollTest, AReleaseSnapsToTheNearestPageOrAFlickTurnsOne) {
  struct Row {
    const char* name;
    int startPage;
    float total;  // finger travel, rightwards positive
    float last;   // of which in the drag's last frame
    int page;
  };
  // The first row is let go at (1020 + 510) / 1020 = 1.5 pages and the second at (2040 + 510) /
  // 1020 = 2.5, and both round to 2. A flick is judged by the movement in the last frame: 40 is
  // enough, 30 isn't. It counts from the page where the drag began, so the row with -600, let go
  // at 1.59 pages, ends on 1 + 1 = 2 and not on 3.
  const Row rows[] = {
      {.name = "one and a half rounds up to even",
       .startPage = 1,
       .total = -510,
       .last = -10,
       .page = 2},
      {.name = "two and a half rounds down to even",
       .startPage = 2,
       .total = -510,
       .last = -10,
       .page = 2},
      {.name = "a slow drag snaps back", .startPage = 1, .total = -300, .last = -10, .page = 1},
      {.name = "a quick flick turns back a page",
       .startPage = 1,
       .total = -80,
       .last = 40,
       .page = 0},
      {.name = "not quite quick enough", .startPage = 1, .total = -80, .last = 30, .page = 1},
      {.name = "a flick past half a page turns once",
       .startPage = 1,
       .total = -600,
       .last = -40,
       .page = 2},
      {.name = "a flick before the first page stays",
       .startPage = 0,
       .total = 30,
       .last = 40,
       .page = 0},
  };
  Init(4, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PageScrollHandler::ChangePage(row.startPage);
    // The snap has to end first, or the drag would start from somewhere between two pages.
    FinishSnap();
    ASSERT_FLOAT_EQ(X(), -PAGE_WIDTH * static_cast<float>(row.startPage));
    // Drops the page reported by ChangePage above, so that only the drag's result remains.
    shown.clear();
    const float released = Drag(row.total, row.last);
    // Where the content would be if it simply followed the finger. Only the last row ends above 0,
    // at 30, and skips the exact check.
    const float followed = -PAGE_WIDTH * static_cast<float>(row.startPage) + row.total;
    if (followed <= 0) {  // past the start it stretches instead
      EXPECT_FLOAT_EQ(released, followed);
    }
    EXPECT_EQ(Page(), row.page);
    // The page is reported once, even when the drag ends on the page it started from.
    EXPECT_EQ(shown, std::vector<int>{row.page});
    EXPECT_TRUE(pages->IsSnapping());
    FinishSnap();
    EXPECT_FALSE(pages->IsSnapping());
    EXPECT_FLOAT_EQ(X(), -PAGE_WIDTH * static_cast<float>(row.page));
  }
}

TEST_F(PageScrollTest, TheNextDragKillsASnapInFlight) {
  Init(4, 1);
  Drag(-300, -10);
  ASSERT_TRUE(pages->IsSnapping());
  Down({0, 0});
  Frames(1);
  // Only a drag stops it, not a press.
  ASSERT_TRUE(pages->IsSnapping());
  const float caught = X();
  // The drag let go at -1320, so the snap back to page 1 is caught between there and -1020.
  ASSERT_GT(caught, -1320.0f);
  ASSERT_LT(caught, -PAGE_WIDTH);
  Move({10, 0});
  Frames(1);
  EXPECT_FALSE(pages->IsSnapping());
  EXPECT_NEAR(X(), caught + 10.0f, 1e-3f);
  Frames(20);  // held: nothing pulls the content to a page
  EXPECT_NEAR(X(), caught + 10.0f, 1e-3f);
  Up({10, 0});
  Frames(1);
  // The content rests somewhere between -1310 and -1010, where page 1 is nearest, and after the
  // pause the release is no flick.
  EXPECT_EQ(Page(), 1);
  FinishSnap();
  EXPECT_FLOAT_EQ(X(), -PAGE_WIDTH);
}

TEST_F(PageScrollTest, TheHubClampsAndToldOfEveryPageChange) {
  std::vector<int> indices;
  std::vector<int> counts;
  Subscription a = PageScrollHandler::CurrentPageIndex().SubscribeChanges(
      [&](const int& i) { indices.push_back(i); });
  Subscription b = PageScrollHandler::CurrentPageCount().SubscribeChanges(
      [&](const int& c) { counts.push_back(c); });
  // Without pages everything from 0 up clamps to -1.
  PageScrollHandler::ChangePage(0);
  PageScrollHandler::ChangePage(5);
  // The second -1 repeats the first and is still reported.
  EXPECT_EQ(indices, (std::vector<int>{-1, -1}));
  indices.clear();
  PageScrollHandler::Initialize(4, 9);
  PageScrollHandler::Initialize(4, -3);
  PageScrollHandler::ChangePage(2);
  PageScrollHandler::ChangePage(2);
  PageScrollHandler::StepPage(1);
  PageScrollHandler::StepPage(1);
  // Unlike the index, the count is reported only when it changes; the second Initialize passes 4
  // again.
  EXPECT_EQ(counts, std::vector<int>{4});
  // 9 is clamped to 3 and -3 to 0. The repeated ChangePage(2) is reported again, and the step
  // beyond the last page stays at 3.
  EXPECT_EQ(indices, (std::vector<int>{3, 0, 2, 2, 3, 3}));
}

TEST_F(PageScrollTest, DotsShowTheCountAndMoveTheActiveDotToThePage) {
  Init(4, 1);
  SceneObject& row = MakeRectObject("dots", canvas->GetTransform(), {400, 40});
  row.AddComponent<LayoutGroup>().spacing = 10;
  row.AddComponent<PageScrollDotView>(
      [](Transform& p) -> SceneObject& {
        return MakeRectObject("active", p, {30, 30});
      },
      [](Transform& p) -> SceneObject& {
        return MakeRectObject("inactive", p, {20, 20});
      });
  auto names = [&] {
    std::string out;
    // Reads the dots in sibling order and leaves out hidden ones, so the string shows the visible
    // row.
    for (Transform* t : row.GetTransform().Children()) {
      if (t->Object().ActiveSelf()) out += t->Object().Name() == "active" ? "A" : "i";
    }
    return out;
  };
  EXPECT_EQ(names(), "iAii");
  PageScrollHandler::ChangePage(3);
  EXPECT_EQ(names(), "iiiA");
  // Fewer pages hide the surplus dots; more bring the same ones back.
  Init(2, 0);
  EXPECT_EQ(names(), "Ai");
  Init(4, 0);
  EXPECT_EQ(names(), "Aiii");
  // One active and three inactive dots, as many as four pages needed at the start.
  EXPECT_EQ(row.GetTransform().ChildCount(), 4);
}

TEST_F(PageScrollTest, ButtonsShowWhereThereIsAPageAndTurnItWithASnap) {
  auto makeButton = [&](const char* name, glm::vec2 at) -> Button& {
    return Image(name, at, {100, 100}).Object().AddComponent<Button>();
  };
  // Both buttons are centred at y -600, well below the viewport, which ends at -300, so the taps
  // don't land on the pages.
  Button& prev = makeButton("prev", {-400, -600});
  Button& next = makeButton("next", {400, -600});
  SceneObject::Create("page buttons").AddComponent<PageScrollButtons>(&prev, &next);
  Init(4, 0);
  EXPECT_FALSE(prev.Object().ActiveSelf());
  EXPECT_TRUE(next.Object().ActiveSelf());
  PageScrollHandler::ChangePage(2);
  FinishSnap();
  EXPECT_TRUE(prev.Object().ActiveSelf());
  EXPECT_TRUE(next.Object().ActiveSelf());
  Tap({400, -600});
  EXPECT_EQ(Page(), 3);
  EXPECT_TRUE(pages->IsSnapping());
  // Page 3 is the last of four, so there is nothing further to turn to.
  EXPECT_FALSE(next.Object().ActiveSelf());
  EXPECT_EQ(ButtonExtensions::PreClickedButton(), &next);
  FinishSnap();
  EXPECT_FLOAT_EQ(X(), -3 * PAGE_WIDTH);
  // Quick presses are not held back by the guard against repeated presses.
  Tap({-400, -600});
  Tap({-400, -600});
  // Both taps count: 3 - 2 = 1.
  EXPECT_EQ(Page(), 1);
}

TEST_F(PageScrollTest, LeftAndRightTurnPagesWhileTheViewCanBeUsed) {
  Init(4, 1);
  auto press = [&](Key key) {
    engine().GetInput().InjectKeyTap(key);
    Frames(1);
  };
  press(Key::Right);
  EXPECT_EQ(Page(), 2);
  EXPECT_TRUE(pages->IsSnapping());
  // From page 2 the first two presses reach page 0, and the third is clamped there.
  press(Key::Left);
  press(Key::Left);
  press(Key::Left);
  EXPECT_EQ(Page(), 0);
  // Behind a group that takes its interaction away, the keys are the focus's again.
  pages->Object().AddComponent<CanvasGroup>().interactable = false;
  press(Key::Right);
  EXPECT_EQ(Page(), 0);
}

TEST_F(PageScrollTest, ADestroyedScrollViewHearsNoMore) {
  Init(4, 0);
  pages->Object().Destroy();
  // Lets the destruction take effect, which happens at the end of the frame.
  Frames(1);
  // Init has already recorded page 0, which would make the check below fail.
  shown.clear();
  PageScrollHandler::ChangePage(2);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace tw
