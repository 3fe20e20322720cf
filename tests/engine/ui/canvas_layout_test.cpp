/*
 * Checks the path from a window size to the place of a UI rect on the screen. The canvas tests
 * cover the scale taken from a 1080x1920 reference, the conversions between window, canvas and
 * drawable points, and which canvases are roots. The rect tests cover how anchors, pivot, position
 * and size place a rect in its parent, and how rotation and scale then affect bounds and hits.
 * Canvas y runs up and screen y runs down, so expected heights often change sign.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fixture.h"

namespace tw {
namespace {

void ExpectVec(glm::vec2 got, glm::vec2 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
}

struct ScaleCase {
  const char* name;
  glm::ivec2 window;
  // With {0, 0} the expected pixel scale is 1, as if the drawable had the size of the window.
  glm::ivec2 drawable;
  // 0 follows the width ratio, 1 the height ratio, and values between blend the logarithms of the
  // two.
  float match;
  // Window pixels per canvas unit, so the canvas size is the window divided by it: 2400 / 1920 =
  // 1.25 gives a width of 1080 / 1.25 = 864.
  float scale;
  glm::vec2 canvasSize;
  // Drawable pixels per window pixel, such as 2880 / 960 = 3.
  float pixelScale;
};

class CanvasScaleTest : public test::UiTest {};

TEST_F(CanvasScaleTest, ScalesFromTheReferenceResolutionToAnyWindow) {
  const ScaleCase cases[] = {
      {"reference portrait", {1080, 1920}, {0, 0}, 0.5f, 1.0f, {1080, 1920}, 1.0f},
      {"half-size portrait", {540, 960}, {0, 0}, 0.5f, 0.5f, {1080, 1920}, 1.0f},
      {"taller phone, match width", {1080, 2400}, {0, 0}, 0.0f, 1.0f, {1080, 2400}, 1.0f},
      {"taller phone, match height", {1080, 2400}, {0, 0}, 1.0f, 1.25f, {864, 1920}, 1.0f},
      {"landscape, match width",
       {1920, 1080},
       {0, 0},
       0.0f,
       1920.0f / 1080.0f,
       {1080, 607.5f},
       1.0f},
      {"landscape, match height", {1920, 1080}, {0, 0}, 1.0f, 0.5625f, {3413.333f, 1920}, 1.0f},
      // Twice as wide over half as tall balances to 1 on the log scale.
      {"landscape, halfway", {1920, 1080}, {0, 0}, 0.5f, 1.0f, {1920, 1080}, 1.0f},
      {"high-DPI portrait", {540, 960}, {1080, 1920}, 0.5f, 0.5f, {1080, 1920}, 2.0f},
      {"high-DPI landscape", {960, 540}, {2880, 1620}, 0.5f, 0.5f, {1920, 1080}, 3.0f},
  };
  // One canvas serves all cases and no frame runs in between, so scale and size must follow the
  // current window and match setting at once.
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform.SetWindowSize(c.window);
    platform.drawable = c.drawable;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    ExpectVec(canvas->Size(), c.canvasSize, 0.01f);
    EXPECT_NEAR(canvas->PixelScale(), c.pixelScale, 1e-4f);
    // The root rect is the whole canvas, whatever its own fields say.
    auto* root = canvas->Object().GetComponent<RectTransform>();
    ASSERT_NE(root, nullptr);
    const UiRect screen = root->ScreenRect();
    ExpectVec(screen.min, {0, 0}, 0.01f);
    ExpectVec(screen.size, glm::vec2(c.window), 0.01f);
  }
}

// Taken literally, an empty window would give a scale of 0, and dividing by that gives no usable
// size. The scale falls back to 1 instead.
TEST_F(CanvasScaleTest, EmptyWindowKeepsAUsableScale) {
  platform.SetWindowSize({0, 0});
  EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
  EXPECT_FALSE(std::isnan(canvas->Size().x));
}

TEST_F(CanvasScaleTest, ScreenAndCanvasPointsConvertBothWays) {
  platform.SetWindowSize({540, 960});
  // Window y runs down, canvas y runs up; one window pixel is two canvas units here.
  ExpectVec(canvas->ScreenToCanvas({0, 0}), {0, 1920});
  ExpectVec(canvas->ScreenToCanvas({540, 960}), {1080, 0});
  // The scale is 0.5, so x is 100 / 0.5 = 200 and y is (960 - 300) / 0.5 = 1320.
  ExpectVec(canvas->ScreenToCanvas({100, 300}), {200, 1320});
  ExpectVec(canvas->CanvasToScreen(canvas->ScreenToCanvas({123, 456})), {123, 456});
  platform.drawable = {1080, 1920};
  // The point is (100, 300) in the window, and the drawable has two pixels for each window pixel.
  ExpectVec(canvas->CanvasToDrawable({200, 1320}), {200, 600});
}

TEST_F(CanvasScaleTest, OnlyOutermostCanvasesAreRootsInSortingOrder) {
  SceneObject& top = SceneObject::Create("top");
  Canvas& over = top.AddComponent<Canvas>();
  // Higher orders come later in the list, so this canvas follows the fixture's own.
  over.sortingOrder = 5;
  SceneObject& nested = SceneObject::Create("nested", &canvas->GetTransform());
  nested.AddComponent<Canvas>();
  const auto roots = Canvas::Roots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], canvas);
  EXPECT_EQ(roots[1], &over);
  // An inactive canvas drops out of the roots, and the nested one does not take its place.
  top.SetActive(false);
  EXPECT_EQ(Canvas::Roots().size(), 1u);
}

struct LayoutCase {
  const char* name;
  // The size is the anchor span times the parent size plus sizeDelta. The pivot point lies at the
  // pivot's share of the anchor span, moved by position. For "centred, moved" that point is (300,
  // 400) + (10, -20) = (310, 380), and taking off half of 100x50 gives the lower left (260, 355).
  glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  // Expected canvas-space rect inside a 400x200 parent whose lower left is at (100, 300).
  glm::vec2 min, max;
};

class RectLayoutTest : public test::UiTest {};

TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizePlaceTheRect) {
  RectTransform& parent = Rect("parent");
  // With anchor and pivot both at the lower left, anchoredPosition is directly the parent's lower
  // left corner on the canvas.
  parent.SetAnchor({0, 0});
  parent.pivot = {0, 0};
  parent.anchoredPosition = {100, 300};
  parent.sizeDelta = {400, 200};
  RectTransform& child = Rect("child", &parent.GetTransform());
  const LayoutCase cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 375}, {350, 425}},
      {"centred, moved",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {10, -20},
       {100, 50},
       {260, 355},
       {360, 405}},
      {"lower left corner, pivot lower left",
       {0, 0},
       {0, 0},
       {0, 0},
       {0, 0},
       {50, 50},
       {100, 300},
       {150, 350}},
      {"upper right corner, pivot upper right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {50, 20},
       {445, 475},
       {495, 495}},
      {"stretched, inset by 10",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-20, -20},
       {110, 310},
       {490, 490}},
      {"stretched across, 40 high at the top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {0, 0},
       {0, 40},
       {100, 460},
       {500, 500}},
      {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, {100, 300}, {300, 500}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All five layout fields are set for each case, so nothing carries over from the one before.
    child.anchorMin = c.anchorMin;
    child.anchorMax = c.anchorMax;
    child.pivot = c.pivot;
    child.anchoredPosition = c.position;
    child.sizeDelta = c.sizeDelta;
    const auto corners = child.CanvasCorners();
    // Corner 0 is the lower left and corner 2 the upper right.
    ExpectVec(corners[0], c.min);
    ExpectVec(corners[2], c.max);
    ExpectVec(child.Size(), c.max - c.min);
  }
}

TEST_F(RectLayoutTest, StretchAndSetSizeFollowTheParent) {
  RectTransform& parent = Rect("parent", nullptr, {0, 0}, {400, 200});
  RectTransform& child = Rect("child", &parent.GetTransform());
  // An off-centre pivot shows that Stretch allows for it: the insets must hold wherever the pivot
  // lies.
  child.pivot = {0.25f, 0.75f};
  // The first pair is the inset at the lower left and the second at the upper right: 340 + 10 =
  // 350 and 740 - 30 = 710 across.
  child.Stretch({10, 20}, {30, 40});
  auto corners = child.CanvasCorners();
  // Parent spans (340, 860)..(740, 1060) in canvas space.
  ExpectVec(corners[0], {350, 880});
  ExpectVec(corners[2], {710, 1020});
  child.SetSize(0, 100);
  EXPECT_NEAR(child.Size().x, 100.0f, 1e-3f);
  // The anchors still span the parent's 400, so a width of 100 needs a sizeDelta of 100 - 400.
  EXPECT_NEAR(child.sizeDelta.x, -300.0f, 1e-3f);
}

TEST_F(RectLayoutTest, RotationAndScaleComeFromTheTransform) {
  RectTransform& panel = Rect("panel", nullptr, {0, 0}, {200, 100});
  panel.GetTransform().SetEulerAngles({0, 0, 90});
  EXPECT_NEAR(panel.ZRotation(), 90.0f, 1e-3f);
  // Turned a quarter, the rect is 100 wide and 200 tall on screen.
  UiRect r = panel.ScreenRect();
  ExpectVec(r.size, {100, 200}, 1e-2f);
  ExpectVec(r.Center(), {540, 960}, 1e-2f);
  // A child to the right of the panel's centre ends up above it.
  RectTransform& child = Rect("child", &panel.GetTransform(), {50, 0}, {10, 10});
  // The offset of 50 to the right now points up, and up is a smaller screen y: 960 - 50 = 910.
  ExpectVec(child.ScreenRect().Center(), {540, 910}, 1e-2f);
  panel.GetTransform().SetEulerAngles({0, 0, 0});
  panel.GetTransform().SetLocalScale({2, 0.5f, 1});
  ExpectVec(panel.ScreenRect().size, {400, 50}, 1e-2f);
  // The panel's doubled width also doubles the child's offset, so it sits 100 to the right of 540.
  ExpectVec(child.ScreenRect().Center(), {640, 960}, 1e-2f);
}

TEST_F(RectLayoutTest, HitTestFollowsRotatedAndScaledRects) {
  RectTransform& square = Rect("square", nullptr, {0, 0}, {200, 200});
  EXPECT_TRUE(square.ContainsScreenPoint(test::UiTest::Screen({95, 95})));
  square.GetTransform().SetEulerAngles({0, 0, 45});
  // The unturned corner now lies outside; the tip of the diamond lies inside.
  EXPECT_FALSE(square.ContainsScreenPoint(test::UiTest::Screen({95, 95})));
  // The tip of the diamond lies at 100 times the square root of 2, about 141, so 135 is inside and
  // 150 outside.
  EXPECT_TRUE(square.ContainsScreenPoint(test::UiTest::Screen({0, 135})));
  EXPECT_FALSE(square.ContainsScreenPoint(test::UiTest::Screen({0, 150})));
  // This corner direction now faces a flat side 100 away, and the point is about 85 from the
  // centre.
  EXPECT_TRUE(square.ContainsScreenPoint(test::UiTest::Screen({-60, -60})));
  // The point in its own space.
  ExpectVec(square.ScreenToLocal(test::UiTest::Screen({0, 100})),
            {100 * std::sqrt(0.5f), 100 * std::sqrt(0.5f)}, 1e-2f);
  // A width of zero cannot be inverted to find the local point, so even the centre must count as a
  // miss.
  square.GetTransform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(square.ContainsScreenPoint(test::UiTest::Screen({0, 0})));
}

// Without a canvas there is no scale to place the rect with, so the queries answer with null, no
// hit and an empty rect.
TEST_F(RectLayoutTest, RectOutsideACanvasHasNoScreenPlace) {
  SceneObject& loose = SceneObject::Create("loose");
  auto& r = loose.AddComponent<RectTransform>();
  EXPECT_EQ(r.GetCanvas(), nullptr);
  EXPECT_FALSE(r.ContainsScreenPoint({0, 0}));
  EXPECT_EQ(r.ScreenRect().size, glm::vec2(0.0f));
}

}  // namespace
}  // namespace tw
