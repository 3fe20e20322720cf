#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

// 270x480 window: a quarter of the 1080x1920 reference, so 4 canvas units per pixel.
constexpr glm::ivec2 SIZE{270, 480};

class UiRenderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(SIZE);
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
    SceneObject& root = SceneObject::Create("canvas");
    canvas = &root.AddComponent<Canvas>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    gl.reset();
  }
  UiImage& Panel(glm::vec2 centre, glm::vec2 size, glm::vec4 color, Transform* parent = nullptr) {
    SceneObject& o = SceneObject::Create("panel", parent ? parent : &canvas->GetTransform());
    auto& r = o.AddComponent<RectTransform>();
    r.anchoredPosition = centre;
    r.sizeDelta = size;
    auto& image = o.AddComponent<UiImage>();
    image.SetColor(color);
    return image;
  }
  Image Draw() {
    gl->Renderer().Draw();
    return gl->Renderer().Capture();
  }
  // Window pixel of a canvas point given from the canvas centre.
  static glm::ivec3 At(const Image& image, glm::vec2 fromCentre) {
    const int x = std::clamp(static_cast<int>(135 + fromCentre.x / 4), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(240 - fromCentre.y / 4), 0, image.height - 1);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static void ExpectColor(glm::ivec3 got, glm::ivec3 want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }

  std::unique_ptr<test::OffscreenGl> gl;
  Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, DrawsImagesAndTextOverTheFrame) {
  // Without a camera the frame is only cleared; the UI still draws over it.
  const glm::ivec3 clear = At(Draw(), {0, 0});
  UiImage& back = Panel({0, 0}, {1000, 1600}, {0.1f, 0.2f, 0.6f, 1.0f});
  back.cornerRadius = 120.0f;
  UiImage& red = Panel({0, 500}, {400, 200}, {1, 0, 0, 1});
  // A picture made in code: left half green, right half white.
  std::vector<uint8_t> px(4 * 2 * 4, 255);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const size_t i = static_cast<size_t>((y * 4 + x) * 4);
      px[i] = 0;
      px[i + 2] = 0;
    }
  }
  UiImage& picture = Panel({0, 100}, {400, 200}, {1, 1, 1, 1});
  auto sprite = Sprite::FromRgba(4, 2, px.data(), "halves");
  sprite->GetTexture()->smooth = false;
  picture.SetSprite(sprite);
  UiImage& half = Panel({0, -250}, {400, 200}, {1, 1, 1, 0.5f});

  SceneObject& labelObject = SceneObject::Create("label", &canvas->GetTransform());
  auto& labelRect = labelObject.AddComponent<RectTransform>();
  labelRect.anchoredPosition = {0, -550};
  labelRect.sizeDelta = {1000, 300};
  Text& label = labelObject.AddComponent<Text>("<b>ステージ</b> 1-5");
  label.fontSize = 150;
  label.alignment = TextAnchor::MiddleCenter;

  Image image = Draw();
  WritePng(std::filesystem::path(TW_TEST_BINARY_DIR) / "ui_render.png", image);
  EXPECT_GT(gl->Renderer().LastUiDrawCount(), 0);
  ExpectColor(At(image, {0, 500}), {255, 0, 0});
  ExpectColor(At(image, {-150, 100}), {0, 255, 0});
  ExpectColor(At(image, {150, 100}), {255, 255, 255});
  ExpectColor(At(image, {0, -80}), {26, 51, 153});
  // Half see-through white over the panel.
  ExpectColor(At(image, {0, -250}), {(255 + 26) / 2, (255 + 51) / 2, (255 + 153) / 2}, 4);
  // The rounded corner leaves the clear colour; the edge's middle is the panel.
  ExpectColor(At(image, {-495, 795}), clear);
  ExpectColor(At(image, {-480, 0}), {26, 51, 153});
  // The text puts white ink on the panel inside its rect, and nothing outside it.
  int ink = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      const bool white = p[0] > 200 && p[1] > 200 && p[2] > 200;
      const bool inLabel = x >= 135 - 125 && x <= 135 + 125 && y >= 240 + 100 && y <= 240 + 175;
      if (white && inLabel) ++ink;
    }
  }
  EXPECT_GT(ink, 300);

  // Hidden, faded out or masked away, things are not drawn.
  red.Object().SetActive(false);
  half.Object().AddComponent<CanvasGroup>().alpha = 0.0f;
  image = Draw();
  ExpectColor(At(image, {0, 500}), {26, 51, 153});
  ExpectColor(At(image, {0, -250}), {26, 51, 153});
  SceneObject& viewport = SceneObject::Create("viewport", &canvas->GetTransform());
  auto& vr = viewport.AddComponent<RectTransform>();
  vr.sizeDelta = {200, 200};
  vr.anchoredPosition = {0, 100};
  viewport.AddComponent<RectMask>();
  picture.GetTransform().SetParent(&viewport.GetTransform(), false);
  picture.Rect().anchoredPosition = {0, 0};
  image = Draw();
  ExpectColor(At(image, {-60, 100}), {0, 255, 0});
  ExpectColor(At(image, {-150, 100}), {26, 51, 153});
  // One that opts out of masking is drawn whole.
  picture.maskable = false;
  ExpectColor(At(Draw(), {-150, 100}), {0, 255, 0});
  // What the mask clips away whole is not even built.
  picture.maskable = true;
  Draw();
  const int withPicture = gl->Renderer().UiVertexCount();
  picture.Rect().anchoredPosition = {0, 5000};
  Draw();
  EXPECT_LT(gl->Renderer().UiVertexCount(), withPicture);
}

TEST_F(UiRenderTest, LaterCanvasesAndSiblingsDrawOnTop) {
  Panel({0, 0}, {400, 400}, {1, 0, 0, 1});
  Panel({100, 0}, {400, 400}, {0, 0, 1, 1});
  SceneObject& topObject = SceneObject::Create("top");
  Canvas& top = topObject.AddComponent<Canvas>();
  top.sortingOrder = 2;
  canvas->sortingOrder = 3;
  Panel({-100, 0}, {100, 100}, {0, 1, 0, 1}, &topObject.GetTransform());
  Image image = Draw();
  ExpectColor(At(image, {150, 0}), {0, 0, 255});
  ExpectColor(At(image, {-150, 0}), {255, 0, 0});
  // The other canvas sorts lower now, so the red panel covers its green square.
  ExpectColor(At(image, {-130, 0}), {255, 0, 0});
  top.sortingOrder = 4;
  ExpectColor(At(Draw(), {-130, 0}), {0, 255, 0});
}

}  // namespace
}  // namespace tw
