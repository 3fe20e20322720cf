/*
 * Checks the mesh a UiImage builds: how filling, slicing, rounded corners and a kept aspect ratio
 * shape it, and how sprites are found by name or file. The geometry tests set an image up, call
 * Populate on a UiMesh and compare areas, vertex positions, texture coordinates and covered points
 * with numbers worked out by hand. Nothing is rendered or stepped by frames. The last test goes
 * through the shared SpriteRegistry and a PNG written to the test binary directory, and removes
 * both afterwards.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_fixture.h"
#include "engine/ui/ui_image.h"

namespace tw {
namespace {

// Whether a point (in the rect's own space) lies in one of the mesh's triangles.
bool Covers(const UiMesh& mesh, glm::vec2 p) {
  for (const UiBatch& b : mesh.batches) {
    // Indices are read three at a time. Writing the bound as i + 2 < size keeps an empty batch
    // from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3) {
      const glm::vec2 a = b.vertices[b.indices[i]].position;
      const glm::vec2 c = b.vertices[b.indices[i + 1]].position;
      const glm::vec2 d = b.vertices[b.indices[i + 2]].position;
      // Twice the signed area of u, v, w: positive when w lies left of the line from u to v, zero
      // when on it.
      auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (w.x - u.x) * (v.y - u.y);
      };
      const float s1 = side(a, c, p), s2 = side(c, d, p), s3 = side(d, a, p);
      // Either sign will do as long as all three agree, so the winding of the triangles does not
      // matter and a point on an edge counts as covered.
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
  }
  return false;
}

// Every byte is 255, so the picture is plain opaque white. The first sprite only supplies the
// texture; the one returned wraps it again with the border.
std::shared_ptr<Sprite> Checker(int w, int h, glm::vec4 border = glm::vec4(0.0f)) {
  std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
  auto plain = Sprite::FromRgba(w, h, px.data(), "checker");
  return std::make_shared<Sprite>(plain->GetTexture(), glm::vec4(0.0f), border);
}

// One fill setting and what it must leave: the share of the full rect's area, points that must be
// covered and points that must not. The area alone would not notice a cut made from the wrong
// side.
struct FillCase {
  const char* name;
  UiImage::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float areaFraction;
  std::vector<glm::vec2> inside;  // fractions of the rect, from its lower left
  std::vector<glm::vec2> outside;
};

class ImageGeometryTest : public test::UiTest {};

TEST_F(ImageGeometryTest, FillAmountCutsTheImageByMethodAndOrigin) {
  using M = UiImage::FillMethod;
  const FillCase cases[] = {
      {"left quarter",
       M::Horizontal,
       UiImage::ORIGIN_LEFT,
       true,
       0.25f,
       0.25f,
       {{0.1f, 0.5f}},
       {{0.3f, 0.5f}}},
      {"right quarter",
       M::Horizontal,
       UiImage::ORIGIN_RIGHT,
       true,
       0.25f,
       0.25f,
       {{0.9f, 0.5f}},
       {{0.7f, 0.5f}}},
      {"bottom 60%",
       M::Vertical,
       UiImage::ORIGIN_BOTTOM,
       true,
       0.6f,
       0.6f,
       {{0.5f, 0.5f}},
       {{0.5f, 0.7f}}},
      {"top 60%",
       M::Vertical,
       UiImage::ORIGIN_TOP,
       true,
       0.6f,
       0.6f,
       {{0.5f, 0.5f}},
       {{0.5f, 0.3f}}},
      // From the bottom clockwise: a quarter covers the lower left quadrant.
      {"radial quarter from bottom",
       M::Radial360,
       UiImage::RADIAL_BOTTOM,
       true,
       0.25f,
       0.25f,
       {{0.3f, 0.1f}, {0.1f, 0.4f}},
       {{0.7f, 0.1f}, {0.3f, 0.8f}}},
      {"radial half from top",
       M::Radial360,
       UiImage::RADIAL_TOP,
       true,
       0.5f,
       0.5f,
       {{0.8f, 0.2f}, {0.8f, 0.8f}},
       {{0.2f, 0.5f}}},
      {"radial quarter from top anticlockwise",
       M::Radial360,
       UiImage::RADIAL_TOP,
       false,
       0.25f,
       0.25f,
       {{0.2f, 0.8f}},
       {{0.8f, 0.8f}, {0.2f, 0.2f}}},
      {"radial eighth from right",
       M::Radial360,
       UiImage::RADIAL_RIGHT,
       true,
       0.125f,
       0.125f,
       {{0.9f, 0.3f}},
       {{0.9f, 0.7f}, {0.3f, 0.05f}}},
      {"radial three quarters",
       M::Radial360,
       UiImage::RADIAL_BOTTOM,
       true,
       0.75f,
       0.75f,
       {{0.1f, 0.9f}, {0.9f, 0.9f}},
       {{0.9f, 0.1f}}},
      {"radial full", M::Radial360, UiImage::RADIAL_BOTTOM, true, 1.0f, 1.0f, {{0.9f, 0.1f}}, {}},
      {"nothing", M::Radial360, UiImage::RADIAL_BOTTOM, true, 0.0f, 0.0f, {}, {{0.5f, 0.5f}}},
  };
  UiImage& image = Image("fill", {0, 0}, {300, 200});
  image.type = UiImage::Type::Filled;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.amount);
    // A new mesh for each case, so the area and the coverage come from this setting alone.
    UiMesh mesh;
    image.Populate(mesh, 1.0f);
    // Radial sweeps are measured as if the rect were square. The eighth from the right must leave
    // 7500 of 60000 units, the triangle between the centre, the middle of the right edge and the
    // lower right corner; a true 45-degree cut of this 300x200 rect would leave 10000.
    EXPECT_NEAR(mesh.Area(), 300.0f * 200.0f * c.areaFraction, 1.0f);
    const UiRect r = image.Rect().Rect();
    for (glm::vec2 f : c.inside) EXPECT_TRUE(Covers(mesh, r.min + f * r.size)) << f.x << "," << f.y;
    for (glm::vec2 f : c.outside)
      EXPECT_FALSE(Covers(mesh, r.min + f * r.size)) << f.x << "," << f.y;
  }
}

TEST_F(ImageGeometryTest, FillAmountIsClampedAndTextureFollowsTheCut) {
  UiImage& image = Image("fill", {0, 0}, {100, 100});
  image.SetSprite(Checker(16, 16));
  image.type = UiImage::Type::Filled;
  image.fillMethod = UiImage::FillMethod::Horizontal;
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(-1.0f);
  EXPECT_EQ(image.FillAmount(), 0.0f);
  image.SetFillAmount(0.5f);
  UiMesh mesh;
  image.Populate(mesh, 1.0f);
  ASSERT_EQ(mesh.batches.size(), 1u);
  float maxU = 0.0f;
  // The fill origin is left at its default, and a largest u of one half holds only when the cut
  // keeps the left side.
  for (const UiVertex& v : mesh.batches[0].vertices) maxU = std::max(maxU, v.uv.x);
  // Half the width shows the left half of the picture, not all of it squeezed.
  EXPECT_NEAR(maxU, 0.5f, 1e-4f);
}

TEST_F(ImageGeometryTest, SlicedBorderKeepsItsSizeAndShrinksWhenTheRectIsSmall) {
  UiImage& panel = Image("panel", {0, 0}, {200, 100});
  panel.SetSprite(Checker(30, 30, {10, 10, 10, 10}));
  panel.type = UiImage::Type::Sliced;
  UiMesh mesh;
  panel.Populate(mesh, 1.0f);
  ASSERT_EQ(mesh.batches.size(), 1u);
  const UiBatch& b = mesh.batches[0];
  // Three columns by three rows of quads, each with four vertices of its own; neighbours share
  // none.
  EXPECT_EQ(b.vertices.size(), 9u * 4u);
  EXPECT_NEAR(mesh.Area(), 200.0f * 100.0f, 1e-2f);
  // The lower left corner quad: 10x10 units showing the picture's 10x10 corner pixels.
  EXPECT_EQ(b.vertices[0].position, glm::vec2(-100, -50));
  EXPECT_EQ(b.vertices[2].position, glm::vec2(-90, -40));
  EXPECT_NEAR(b.vertices[2].uv.x, 10.0f / 30.0f, 1e-5f);
  // v runs down the picture: its bottom is 1, so 10 of 30 pixels up from there is 20/30.
  EXPECT_NEAR(b.vertices[2].uv.y, 20.0f / 30.0f, 1e-5f);

  // Narrower than both borders: the borders share the width, the middle column is gone.
  panel.Rect().sizeDelta = {12, 100};
  mesh.Clear();
  panel.Populate(mesh, 1.0f);
  // Two borders of 10 do not fit into 12, so each gets 6. That leaves two columns by three rows.
  EXPECT_EQ(mesh.batches[0].vertices.size(), 6u * 4u);
  EXPECT_NEAR(mesh.Area(), 12.0f * 100.0f, 1e-2f);
  // A bigger multiplier draws the border finer.
  panel.Rect().sizeDelta = {200, 100};
  panel.pixelsPerUnitMultiplier = 2.0f;
  mesh.Clear();
  panel.Populate(mesh, 1.0f);
  // The 10-pixel border is divided by the multiplier of 2, so the corner quad ends 5 units in from
  // (-100, -50).
  EXPECT_EQ(mesh.batches[0].vertices[2].position, glm::vec2(-95, -45));
}

TEST_F(ImageGeometryTest, RoundedCornersAndPreservedAspectShapeTheQuad) {
  UiImage& plain = Image("plain", {0, 0}, {200, 100});
  plain.cornerRadius = 30.0f;
  plain.SetColor({1, 0, 0, 0.5f});
  UiMesh mesh;
  plain.Populate(mesh, 1.0f);
  ASSERT_EQ(mesh.batches.size(), 1u);
  EXPECT_EQ(mesh.batches[0].texture, nullptr);  // plain colour
  for (const UiVertex& v : mesh.batches[0].vertices) {
    // Each vertex carries half the width, half the height and the corner radius.
    EXPECT_EQ(v.shape, glm::vec3(100, 50, 30));
    EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 0.5f));
  }
  UiImage& picture = Image("picture", {0, 0}, {200, 100});
  picture.SetSprite(Checker(40, 20));
  picture.preserveAspect = true;
  // The 40x20 picture is 2:1, just like the rect it was made with. Only a square rect shows the
  // aspect being kept: 100 wide allows 50 high.
  picture.Rect().sizeDelta = {100, 100};
  mesh.Clear();
  picture.Populate(mesh, 1.0f);
  EXPECT_NEAR(mesh.Area(), 100.0f * 50.0f, 1e-2f);
  picture.SetNativeSize();
  EXPECT_EQ(picture.Rect().Size(), glm::vec2(40, 20));
}

TEST_F(ImageGeometryTest, SpritesByNameAndFromFiles) {
  UiImage& image = Image("named", {0, 0}, {10, 10});
  auto sprite = Checker(4, 4);
  SpriteRegistry::I().Register("icon_ok", sprite);
  image.SetSprite(std::string("icon_ok"));
  EXPECT_EQ(image.GetSprite(), sprite);
  {
    // The block ends this capture before the one further down, which counts errors.
    LogCapture log;
    image.SetSprite(std::string("icon_missing"));
    EXPECT_EQ(image.GetSprite(), sprite);  // unchanged
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sprite not found: icon_missing"));
  }
  image.SetSprite(std::string());
  EXPECT_EQ(image.GetSprite(), nullptr);
  // The registry is shared by the whole process, so the name is taken out again for later tests.
  SpriteRegistry::I().Remove("icon_ok");

  const auto path = std::filesystem::path(TW_TEST_BINARY_DIR) / "ui_sprite_2x3.png";
  tw::Image pixels{2, 3, std::vector<uint8_t>(2 * 3 * 4, 200)};
  ASSERT_TRUE(WritePng(path, pixels));
  auto loaded = Sprite::Load(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Size(), glm::vec2(2, 3));
  EXPECT_EQ(Sprite::Load(path), loaded);  // cached
  // Started after the loads that succeed, so the single error belongs to the missing file.
  LogCapture log;
  EXPECT_EQ(Sprite::Load("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace tw
