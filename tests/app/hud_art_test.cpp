#include <gtest/gtest.h>

#include "app/ui_art.h"

namespace tw {
namespace {

// How dark the icon ink makes a pixel of a white face: 0 on the face, about 1 on ink.
float Ink(const Image& image, int x, int y) {
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return 1.0f - (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
}

TEST(HudArtTest, TheMoveArrowPointsUpAndIsMirrorSymmetric) {
  const Image image = UiArt::DrawButton(UiArt::Face::Move, false);
  ASSERT_EQ(image.width, UiArt::MOVE_BUTTON_SIZE);
  const int n = image.width;
  // Inside the face only (radius 0.8 of the half size), away from the rim.
  auto onFace = [n](int x, int y) {
    const float dx = (x + 0.5f) / (n * 0.5f) - 1.0f;
    const float dy = (y + 0.5f) / (n * 0.5f) - 1.0f;
    return dx * dx + dy * dy < 0.7f * 0.7f;
  };
  float upper = 0.0f, lower = 0.0f, asymmetry = 0.0f;
  int topInkRow = n;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (!onFace(x, y)) continue;
      const float ink = Ink(image, x, y);
      (y < n / 2 ? upper : lower) += ink;
      asymmetry += std::abs(ink - Ink(image, n - 1 - x, y));
      if (ink > 0.5f && y < topInkRow) topInkRow = y;
    }
  }
  EXPECT_GT(upper, lower * 1.5f) << "the head is at the top";
  EXPECT_LT(asymmetry, 0.02f * (upper + lower));
  EXPECT_LT(topInkRow, n * 3 / 10) << "the tip reaches up towards the rim";
}

TEST(HudArtTest, EveryFaceHasAPressedLookAndTheIconsDiffer) {
  for (UiArt::Face face : {UiArt::Face::Move, UiArt::Face::Undo, UiArt::Face::Retry}) {
    const Image up = UiArt::DrawButton(face, false);
    const Image down = UiArt::DrawButton(face, true);
    EXPECT_NE(up.rgba, down.rgba);
    // The corners are clear, so the round button shows nothing square.
    EXPECT_EQ(up.rgba[3], 0);
  }
  EXPECT_NE(UiArt::DrawButton(UiArt::Face::Undo, false).rgba,
            UiArt::DrawButton(UiArt::Face::Retry, false).rgba);
  EXPECT_EQ(UiArt::ButtonSprite(UiArt::Face::Retry, true),
            UiArt::ButtonSprite(UiArt::Face::Retry, true));
}

}  // namespace
}  // namespace tw
