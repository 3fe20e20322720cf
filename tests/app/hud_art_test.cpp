/*
 * Reads the baked interface pictures from disk and checks their pixels: sizes against the
 * constants the layout code uses, the move arrow's shape by how its ink is spread, and the
 * difference between button looks by their raw bytes. Baked loads a picture by file name, and Ink
 * turns one pixel into a darkness value that the arrow test adds up.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/ui_art.h"
#include "engine/render/image.h"
#include "engine/ui/baked_art.h"
#include "engine/ui/sprite.h"
#include "game/flow/tutorial_art.h"

namespace tw {
namespace {

Image Baked(const std::string& file) {
  return ReadImage(BakedArt::Directory() / file);
}

// How dark the icon ink makes a pixel of a white face: 0 on the face, about 1 on ink.
float Ink(const Image& image, int x, int y) {
  // Four bytes per pixel, row by row; x and y must lie inside the image, as nothing checks them.
  // Alpha is ignored, so a clear black pixel would count as full ink. White gives 1 - 765/765 = 0,
  // and grey 128 gives 1 - 384/765, about 0.5.
  const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
  return 1.0f - (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
}

TEST(HudArtTest, EveryBakedPictureDecodesAtItsSize) {
  struct Case {
    std::string file;
    glm::ivec2 size;
  };
  std::vector<Case> cases;
  for (UiArt::Face face : UiArt::ALL_FACES) {
    for (bool pressed : {false, true}) {
      cases.push_back({.file = UiArt::ButtonFile(face, pressed), .size = UiArt::ButtonSize(face)});
    }
  }
  for (UiArt::Icon icon : UiArt::ALL_ICONS) {
    cases.push_back({.file = UiArt::IconFile(icon), .size = glm::ivec2(UiArt::ICON_SIZE)});
  }
  cases.push_back({.file = UiArt::PANEL_FILE, .size = glm::ivec2(UiArt::PANEL_SIZE)});
  cases.push_back({.file = UiArt::LOGO_FILE, .size = glm::ivec2(UiArt::LOGO_SIZE)});
  for (bool japanese : {true, false}) {
    cases.push_back(
        {.file = UiArt::FlagFile(japanese), .size = {UiArt::FLAG_WIDTH, UiArt::FLAG_HEIGHT}});
  }
  for (TutorialArt::Card card : TutorialArt::ALL_CARDS) {
    cases.push_back({.file = TutorialArt::PictureFile(card),
                     .size = {TutorialArt::WIDTH, TutorialArt::HEIGHT}});
  }
  for (const Case& c : cases) {
    const Image image = Baked(c.file);
    // A mismatch does not stop the loop, so one run names each picture that is off.
    EXPECT_EQ(glm::ivec2(image.width, image.height), c.size) << c.file;
  }
}

TEST(HudArtTest, TheMoveArrowPointsUpAndIsMirrorSymmetric) {
  const Image image = Baked(UiArt::ButtonFile(UiArt::Face::Move, false));
  ASSERT_EQ(image.width, UiArt::MOVE_BUTTON_SIZE);
  const int n = image.width;
  // Inside the face only (radius 0.8 of the half size), away from the rim.
  auto onFace = [n](int x, int y) {
    // Measures from pixel centres, scaled to -1..1. For n = 100, columns 0 and 99 give -0.99 and
    // 0.99, so a pixel and its mirror are both on the face or both off it.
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
      // Each mirrored pair is met from both sides, so its difference counts twice, as the ink of
      // both halves does in the total it is held against.
      asymmetry += std::abs(ink - Ink(image, n - 1 - x, y));
      if (ink > 0.5f && y < topInkRow) topInkRow = y;
    }
  }
  EXPECT_GT(upper, lower * 1.5f) << "the head is at the top";
  EXPECT_LT(asymmetry, 0.02f * (upper + lower));
  // For n = 100 the tested circle begins at row 15, so the tip must show in rows 15 to 29. With no
  // ink found, topInkRow stays n and this fails.
  EXPECT_LT(topInkRow, n * 3 / 10) << "the tip reaches up towards the rim";
}

TEST(HudArtTest, EveryFaceHasAPressedLookAndTheIconsDiffer) {
  for (UiArt::Face face : {UiArt::Face::Move, UiArt::Face::Undo, UiArt::Face::Retry}) {
    const Image up = Baked(UiArt::ButtonFile(face, false));
    const Image down = Baked(UiArt::ButtonFile(face, true));
    ASSERT_FALSE(up.Empty());
    EXPECT_NE(up.rgba, down.rgba);
    // The corners are clear, so the round button shows nothing square.
    EXPECT_EQ(up.rgba[3], 0);
  }
  EXPECT_NE(Baked(UiArt::ButtonFile(UiArt::Face::Undo, false)).rgba,
            Baked(UiArt::ButtonFile(UiArt::Face::Retry, false)).rgba);
  // Read once, then shared.
  EXPECT_EQ(UiArt::ButtonSprite(UiArt::Face::Retry, true),
            UiArt::ButtonSprite(UiArt::Face::Retry, true));
}

}  // namespace
}  // namespace tw
