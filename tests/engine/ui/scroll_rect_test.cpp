#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

// Positions pass through float matrices: an end is met to within this.
constexpr float TOLERANCE = 1e-3f;

// A 400x400 viewport at the canvas centre over a column 1600 high whose top starts at the
// viewport's top: content y 0 shows the start, 1200 the end.
class ScrollRectTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UiImage& view = Image("viewport", {0, 0}, {400, 400});
    view.Object().AddComponent<RectMask>();
    content = &Rect("content", &view.GetTransform());
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    content->pivot = {0.5f, 1};
    content->sizeDelta = {0, 1600};
    content->anchoredPosition = {0, 0};
    scroll = &view.Object().AddComponent<ScrollRect>(content);
    scroll->horizontal = false;
  }
  // A drag from `from` by `step` per frame, `frames` times, released where it ends.
  void Drag(glm::vec2 from, glm::vec2 step, int frames) {
    Down(from);
    Frames(1);
    glm::vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += step;
      Move(at);
      Frames(1);
    }
    Up(at);
    Frames(1);
  }
  float Y() const { return content->anchoredPosition.y; }

  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ContentFollowsTheFingerAndHoldsStillWhenReleasedStill) {
  Down({0, 0});
  Frames(1);
  for (int y = 10; y <= 150; y += 10) {
    Move({30, y});  // sideways movement is ignored on a vertical view
    Frames(1);
  }
  // Past the drag threshold the content catches up with the finger, not 10 units behind.
  EXPECT_FLOAT_EQ(Y(), 150.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
  EXPECT_TRUE(scroll->IsDragging());
  Frames(10);  // held still: the glide speed dies away before the release
  Up({30, 150});
  Frames(30);
  EXPECT_NEAR(Y(), 150.0f, 1.0f);
  EXPECT_FALSE(scroll->IsDragging());
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 150.0f / 1200.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionMapsOntoTheHiddenPart) {
  struct Row {
    float normalized;
    float contentY;
  };
  // 1 is the top (the start of a column), 0 the bottom.
  for (const Row row :
       {Row{.normalized = 1.0f, .contentY = 0.0f}, Row{.normalized = 0.5f, .contentY = 600.0f},
        Row{.normalized = 0.0f, .contentY = 1200.0f}}) {
    scroll->SetVerticalNormalizedPosition(row.normalized);
    EXPECT_FLOAT_EQ(Y(), row.contentY) << row.normalized;
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), row.normalized);
  }
}

TEST_F(ScrollRectTest, AFlingGlidesSlowsAndStopsWithinTheContent) {
  struct Row {
    ScrollRect::MovementType type;
    float step;  // finger movement per frame, upwards positive
  };
  for (const Row row : {Row{.type = ScrollRect::MovementType::Elastic, .step = 40.0f},
                        Row{.type = ScrollRect::MovementType::Elastic, .step = -40.0f},
                        Row{.type = ScrollRect::MovementType::Clamped, .step = 40.0f}}) {
    SCOPED_TRACE(row.step);
    scroll->movementType = row.type;
    content->anchoredPosition.y = 600;
    Frames(1);
    Drag({0, 0}, {0, row.step}, 6);
    const float released = Y();
    Frames(1);
    const float firstGlide = std::abs(Y() - released);
    EXPECT_GT(firstGlide, 5.0f);
    EXPECT_GT(std::abs(scroll->Velocity().y), 0.0f);
    float previous = Y();
    float lowest = Y();
    float highest = Y();
    const int frames = FramesUntil([&] {
      lowest = std::min(lowest, Y());
      highest = std::max(highest, Y());
      const bool still = Y() == previous && scroll->Velocity() == glm::vec2(0.0f);
      previous = Y();
      return still;
    });
    ASSERT_GE(frames, 0) << "never came to rest";
    EXPECT_GE(Y(), -TOLERANCE);
    EXPECT_LE(Y(), 1200.0f + TOLERANCE);
    if (row.type == ScrollRect::MovementType::Clamped) {
      EXPECT_GE(lowest, -TOLERANCE);
      EXPECT_LE(highest, 1200.0f + TOLERANCE);
    }
    // Flung hard enough to reach the end it was flung towards, and it rests there.
    EXPECT_NEAR(Y(), row.step > 0 ? 1200.0f : 0.0f, TOLERANCE);
  }
}

TEST_F(ScrollRectTest, PulledPastAnEndItStretchesLessThanTheFingerAndSpringsBack) {
  Down({0, 0});
  Frames(1);
  for (int y = -20; y >= -200; y -= 20) {
    Move({0, static_cast<float>(y)});
    Frames(1);
  }
  EXPECT_LT(Y(), -10.0f);
  EXPECT_GT(Y(), -200.0f);
  EXPECT_NEAR(Y(), -ScrollRect::RubberDelta(200.0f, 400.0f), 1e-3f);
  Up({0, -200});
  ASSERT_GE(FramesUntil([&] { return std::abs(Y()) < TOLERANCE; }, 120), 0);
  const float rest = Y();
  Frames(10);
  EXPECT_EQ(Y(), rest);
}

TEST_F(ScrollRectTest, AFingerPutDownStopsAGlide) {
  content->anchoredPosition.y = 300;
  scroll->SetVelocity({0, 2000});
  Frames(2);
  Down({0, 0});
  Frames(1);
  const float stopped = Y();
  Frames(5);
  EXPECT_EQ(Y(), stopped);
  EXPECT_EQ(scroll->Velocity(), glm::vec2(0.0f));
}

TEST_F(ScrollRectTest, StreamsTellOfFramesMovesAndContentSizes) {
  int frames = 0;
  std::vector<glm::vec2> values;
  std::vector<glm::vec2> sizes;
  Subscription a = scroll->OnEveryFrame().Subscribe([&] { ++frames; });
  Subscription b =
      scroll->OnValueChanged().Subscribe([&](const glm::vec2& v) { values.push_back(v); });
  Subscription c =
      scroll->OnContentSizeChanged().Subscribe([&](const glm::vec2& s) { sizes.push_back(s); });
  Frames(3);
  EXPECT_EQ(frames, 3);
  values.clear();  // the first frame reports the starting position
  Frames(2);
  EXPECT_TRUE(values.empty());  // nothing moved
  content->anchoredPosition.y = 600;
  Frames(1);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_FLOAT_EQ(values[0].y, 0.5f);
  EXPECT_TRUE(sizes.empty());
  // A stacking content grows as rows are added.
  LayoutGroup& column = content->Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Vertical);
  column.spacing = 10;
  for (int i = 0; i < 3; ++i) Rect("row", &content->GetTransform(), {0, 0}, {400, 100});
  Frames(1);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_FLOAT_EQ(sizes[0].y, 320.0f);
  Frames(1);
  EXPECT_EQ(sizes.size(), 1u);
}

TEST_F(ScrollRectTest, LayoutStacksActiveChildrenWithSpacingAndPadding) {
  RectTransform& row = Rect("row", nullptr, {0, 0}, {0, 200});
  row.pivot = {0, 0.5f};
  LayoutGroup& layout = row.Object().AddComponent<LayoutGroup>(LayoutGroup::Axis::Horizontal);
  layout.spacing = 20;
  layout.padding = {.left = 5, .right = 7, .top = 10, .bottom = 30};
  layout.crossAlignment = 0.0f;
  RectTransform& a = Rect("a", &row.GetTransform(), {0, 0}, {100, 50});
  RectTransform& hidden = Rect("hidden", &row.GetTransform(), {0, 0}, {999, 50});
  hidden.Object().SetActive(false);
  RectTransform& b = Rect("b", &row.GetTransform(), {0, 0}, {60, 80});
  b.pivot = {0, 0};
  layout.Rebuild();
  EXPECT_FLOAT_EQ(row.Size().x, 5 + 100 + 20 + 60 + 7);
  // Corners from the row's upper left: a at (5, 10), b at (125, 10).
  const glm::vec2 rowTopLeft = row.CanvasCorners()[1];
  EXPECT_EQ(a.CanvasCorners()[1] - rowTopLeft, glm::vec2(5, -10));
  EXPECT_EQ(b.CanvasCorners()[1] - rowTopLeft, glm::vec2(125, -10));
  // Stretched across, a column's children take the inner width.
  layout.axis = LayoutGroup::Axis::Vertical;
  layout.stretchCross = true;
  layout.Rebuild();
  EXPECT_FLOAT_EQ(a.Size().x, row.Size().x - 12);
  EXPECT_FLOAT_EQ(row.Size().y, 10 + 50 + 20 + 80 + 30);
  EXPECT_EQ(b.CanvasCorners()[1] - row.CanvasCorners()[1], glm::vec2(5, -80));
}

}  // namespace
}  // namespace tw
