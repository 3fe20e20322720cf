/*
 * Builds a tutorial card by painting from back to front: shadow, card, title band, then each
 * panel's rim, picture and arrow. PanelSize fixes how the width is shared out, and ComposeCard
 * derives its positions from the same function, so pictures made to that size fit their rims
 * exactly.
 */
#include "card_layout.h"

#include "card_painter.h"
#include "game/flow/tutorial_art.h"

namespace tw::art {

namespace {

// Channels run from 0 to 255, but alpha is already a fraction.
constexpr glm::vec4 Rgb(int r, int g, int b, float a = 1.0f) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, a};
}

constexpr float AREA_TOP = 200.0f;
constexpr float AREA_HEIGHT = 560.0f;
constexpr float AREA_LEFT = 40.0f;
// Leaves 40 pixels free on the left and 60 on the right.
constexpr float AREA_WIDTH = static_cast<float>(TutorialArt::WIDTH) - 100.0f;
constexpr float GAP = 56.0f;  // room for the arrow between two panels
constexpr float PANEL_RADIUS = 28.0f;
constexpr float FRAME = 8.0f;  // the panel's light rim round its picture

}  // namespace

glm::ivec2 PanelSize(int count) {
  // `count` is a divisor and must be at least 1. Two panels share the area less one gap of 56, and
  // each then loses 16 to its rim.
  const float width =
      (AREA_WIDTH - GAP * static_cast<float>(count - 1)) / static_cast<float>(count);
  return {static_cast<int>(width - 2 * FRAME), static_cast<int>(AREA_HEIGHT - 2 * FRAME)};
}

Image ComposeCard(const std::vector<Image>& panels) {
  Image image;
  image.width = TutorialArt::WIDTH;
  image.height = TutorialArt::HEIGHT;
  // Starts fully transparent, so whatever lies outside the card and its shadow stays clear.
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
  Painter paint(image);
  const float w = static_cast<float>(image.width);
  const float h = static_cast<float>(image.height);
  // A soft shadow, then the card, then the title band (its lower corners square).
  paint.RoundRect({14.0f, 20.0f}, {w - 28.0f, h - 28.0f}, 48.0f, Rgb(0, 0, 0, 0.25f));
  paint.RoundRect({8.0f, 8.0f}, {w - 28.0f, h - 28.0f}, 48.0f, Rgb(250, 250, 252));
  paint.RoundRect({8.0f, 8.0f}, {w - 28.0f, 150.0f}, 48.0f, Rgb(255, 226, 150));
  // The band ends at 8 + 150 = 158 and its radius is 48, so filling from 110 down squares just the
  // lower corners.
  paint.Polygon({{8.0f, 110.0f}, {w - 20.0f, 110.0f}, {w - 20.0f, 158.0f}, {8.0f, 158.0f}},
                Rgb(255, 226, 150));

  const int n = static_cast<int>(panels.size());
  // Taken from the truncated picture size, so it is a whole number and the boxes start on whole
  // pixels.
  const float panel = static_cast<float>(PanelSize(n).x) + 2 * FRAME;
  for (int i = 0; i < n; ++i) {
    const glm::vec2 boxMin(AREA_LEFT + static_cast<float>(i) * (panel + GAP), AREA_TOP);
    paint.RoundRect(boxMin, {panel, AREA_HEIGHT}, PANEL_RADIUS, Rgb(236, 240, 246));
    // The inner radius is 28 - 8 = 20, which keeps the rim equally wide round the corners.
    paint.Picture(panels[static_cast<size_t>(i)], glm::ivec2(boxMin + glm::vec2(FRAME)),
                  PANEL_RADIUS - FRAME);
    if (i + 1 < n) {
      // Of the gap's 56 pixels 8 stay free on either side, so the arrow is 40 long.
      const float x = boxMin.x + panel + 8.0f;
      paint.Arrow({x, AREA_TOP + AREA_HEIGHT * 0.5f},
                  {x + GAP - 16.0f, AREA_TOP + AREA_HEIGHT * 0.5f}, 12.0f, Rgb(120, 126, 140));
    }
  }
  return image;
}

}  // namespace tw::art
