/*
 * Draws small scenes through a real offscreen GL context and checks single pixels of the captured
 * picture. The fixture puts a camera in the scene; a test adds cubes, draws, and projects a world
 * point through that same camera to find the pixel to read. Changes to materials, transforms and
 * cameras show in the next draw, so some tests compare pictures taken before and after one. Image
 * file errors are tested without GL.
 */
#include "engine/render/gl_renderer.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl_support.h"
#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/engine_fixture.h"

namespace tw {
namespace {

constexpr glm::ivec2 SIZE{90, 160};

class GlRendererTest : public test::EngineTest {
 protected:
  // The engine must be up before the camera object is made. If the assertion fails, camera stays
  // null, but GoogleTest then skips the test body and goes straight to TearDown.
  void SetUp() override {
    EngineTest::SetUp();
    gl = std::make_unique<test::OffscreenGl>(SIZE);
    ASSERT_TRUE(gl->Ready()) << "no offscreen GL context";
    SceneObject& o = SceneObject::Create("camera");
    camera = &o.AddComponent<Camera>();
    camera->orthographicSize = 2.0f;
    camera->backgroundTop = {0.0f, 0.0f, 1.0f, 1.0f};
    camera->backgroundBottom = {0.0f, 1.0f, 0.0f, 1.0f};
    o.GetTransform().SetLocalPosition({0, 0, -10});
  }
  // The reverse of SetUp: the engine is taken down while the GL context and the current platform
  // still exist.
  void TearDown() override {
    EngineTest::TearDown();
    gl.reset();
  }

  MeshRenderer& Cube(glm::vec3 position, glm::vec4 color) {
    SceneObject& o = SceneObject::Create("cube");
    o.GetTransform().SetLocalPosition(position);
    auto& r = o.AddComponent<MeshRenderer>();
    r.GetMaterial().SetColor(color);
    return r;
  }

  // Renders the scene as it stands, without running an engine frame first.
  Image Draw() {
    gl->Renderer().Draw();
    return gl->Renderer().Capture();
  }

  // Row 0 is the top of the picture. In an image 90 wide, {45, 80} starts at byte (80 * 90 + 45) *
  // 4 = 28980. A point projected past the border, say to x = 93, reads column 89 instead of memory
  // outside the buffer.
  static glm::ivec3 Pixel(const Image& image, glm::vec2 at) {
    const int x = std::clamp(static_cast<int>(at.x), 0, image.width - 1);
    const int y = std::clamp(static_cast<int>(at.y), 0, image.height - 1);
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  // The projection uses SIZE, so the image must have that size too.
  glm::ivec3 PixelAt(const Image& image, glm::vec3 world) {
    return Pixel(image, glm::vec2(camera->WorldToScreenPoint(world, glm::vec2(SIZE))));
  }
  static void ExpectColor(glm::ivec3 got, glm::ivec3 want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
  }
  static int Brightness(glm::ivec3 c) { return c.r + c.g + c.b; }

  std::unique_ptr<test::OffscreenGl> gl;
  Camera* camera = nullptr;
};

TEST_F(GlRendererTest, BackgroundIsAVerticalGradientFromTopToBottomColour) {
  Image image = Draw();
  ASSERT_EQ(image.width, SIZE.x);
  ASSERT_EQ(image.height, SIZE.y);
  ExpectColor(Pixel(image, {45, 0}), {0, 0, 255});
  ExpectColor(Pixel(image, {45, 159}), {0, 255, 0});
  ExpectColor(Pixel(image, {45, 80}), {0, 127, 127}, 4);
  // Rows do not change across.
  ExpectColor(Pixel(image, {0, 40}), Pixel(image, {89, 40}));
}

TEST_F(GlRendererTest, LitCubeShowsItsThreeFacingSidesInDistinctShades) {
  camera->GetTransform().SetLocalEulerAngles({32, 45, 0});
  // Backing the turned camera 10 units along its own view axis keeps the origin in the middle of
  // the picture. It ends near (-6, 5.3, -6), from where the top, -x and -z faces are seen; the
  // points read below are their centres.
  camera->GetTransform().SetLocalPosition(camera->GetTransform().Rotation() * glm::vec3(0, 0, -10));
  Cube({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.0f});
  Image image = Draw();
  EXPECT_EQ(gl->Renderer().LastDrawCount(), 1);
  const glm::ivec3 top = PixelAt(image, {0, 0.5f, 0});
  const glm::ivec3 left = PixelAt(image, {-0.5f, 0, 0});
  const glm::ivec3 right = PixelAt(image, {0, 0, -0.5f});
  // The faces toward the camera are drawn, lit from above and the upper left.
  EXPECT_GT(Brightness(top), Brightness(left) + 30);
  EXPECT_GT(Brightness(left), Brightness(right) + 30);
  // Grey stays grey: lighting must not tint it much.
  EXPECT_NEAR(top.r, top.b, 40);
}

TEST_F(GlRendererTest, MirroredCubeStillShowsItsOutsideFaces) {
  camera->GetTransform().SetLocalEulerAngles({32, 45, 0});
  camera->GetTransform().SetLocalPosition(camera->GetTransform().Rotation() * glm::vec3(0, 0, -10));
  MeshRenderer& cube = Cube({0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.0f});
  const glm::ivec3 plainTop = PixelAt(Draw(), {0, 0.5f, 0});
  // A negative scale on one axis reverses the winding of the triangles, so plain back-face culling
  // would drop the outside faces and show the inside. The cube is symmetric, so the picture must
  // not change.
  cube.GetTransform().SetLocalScale({-1, 1, 1});
  const glm::ivec3 mirroredTop = PixelAt(Draw(), {0, 0.5f, 0});
  ExpectColor(mirroredTop, plainTop);
}

TEST_F(GlRendererTest, NearerCubeHidesFartherOneWhateverTheOrder) {
  Cube({0, 0, 3}, {1, 0, 0, 1});
  // The camera looks along +z from z = -10, so this cube's centre is 10 units away and the red
  // one's 13. Being unlit, it shows its exact colour.
  Cube({0, 0, 0}, {0, 0, 1, 1}).GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  ExpectColor(PixelAt(Draw(), {0, 0, 0}), {0, 0, 255});
}

TEST_F(GlRendererTest, UnlitSeeThroughAndHiddenRenderers) {
  MeshRenderer& unlit = Cube({0, 0, 0}, {1.0f, 0.5f, 0.0f, 1.0f});
  unlit.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  ExpectColor(PixelAt(Draw(), {0, 0, 0}), {255, 128, 0});

  // Half see-through over the background blends half way.
  const glm::ivec3 background = PixelAt(Draw(), {1.2f, 0, 0});
  // The background was read before this cube existed. With alpha 0.5, red over about (0, 127, 127)
  // gives about (127, 63, 63).
  MeshRenderer& glass = Cube({1.2f, 0, 0}, {1.0f, 0.0f, 0.0f, 0.5f});
  glass.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  const glm::ivec3 blended = PixelAt(Draw(), {1.2f, 0, 0});
  ExpectColor(blended, (glm::ivec3(255, 0, 0) + background) / 2, 4);

  unlit.SetEnabled(false);
  glass.Object().SetActive(false);
  Image image = Draw();
  EXPECT_EQ(gl->Renderer().LastDrawCount(), 0);
  ExpectColor(PixelAt(image, {0, 0, 0}), Pixel(image, {0, 80}));
}

TEST_F(GlRendererTest, NothingBehindTheCameraIsDrawn) {
  // Two units behind the camera but on its view axis: drawn by mistake, it would cover the centre
  // pixel.
  Cube({0, 0, -12}, {1, 0, 0, 1}).GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f);
  Image image = Draw();
  ExpectColor(Pixel(image, {45, 80}), {0, 127, 127}, 4);
}

TEST_F(GlRendererTest, WithoutCameraOnlyClears) {
  camera->SetEnabled(false);
  Cube({0, 0, 0}, {1, 0, 0, 1});
  Image image = Draw();
  EXPECT_EQ(gl->Renderer().LastDrawCount(), 0);
  // Under the gradient these two rows would differ, so equal pixels show a flat clear colour.
  EXPECT_EQ(Pixel(image, {45, 80}), Pixel(image, {0, 0}));
}

TEST_F(GlRendererTest, CaptureWritesAndReadsBackAsPng) {
  Cube({0, 0, 0}, {1, 0, 0, 1});
  Image image = Draw();
  const auto path = std::filesystem::path(TW_TEST_BINARY_DIR) / "gl_renderer_capture.png";
  ASSERT_TRUE(WritePng(path, image));
  Image back = ReadImage(path);
  ASSERT_EQ(back.width, image.width);
  ASSERT_EQ(back.height, image.height);
  EXPECT_EQ(back.rgba, image.rgba);
  std::filesystem::remove(path);
}

TEST(ImageFileTest, FailuresNameTheFile) {
  LogCapture log;
  // The image is a valid single pixel, so it is the path that makes the write fail.
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", Image{1, 1, {0, 0, 0, 255}}));
  EXPECT_TRUE(ReadImage("/nonexistent-folder/y.png").Empty());
  ASSERT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_NE(log.Entries()[0].message.find("/nonexistent-folder/x.png"), std::string::npos);
  EXPECT_NE(log.Entries()[1].message.find("/nonexistent-folder/y.png"), std::string::npos);
  EXPECT_FALSE(WritePng("/tmp/never-written.png", Image{}));
}

}  // namespace
}  // namespace tw
