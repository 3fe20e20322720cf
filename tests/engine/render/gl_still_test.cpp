#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/flat_view_fixture.h"
#include "engine/render/mesh_batcher.h"

namespace tw {
namespace {

// Objects that stand still are drawn from the batcher's still mesh, with the faces that cannot
// show left out. Every picture must be the one a renderer that has just started draws, with
// every object in an instanced batch: when things stand, and in the very frame one changes.
class GlStillTest : public test::FlatViewTest {
 protected:
  static constexpr int SETTLE_FRAMES =
      static_cast<int>(MeshBatcher::STILL_AFTER_FRAMES + MeshBatcher::REMAKE_EVERY_FRAMES) + 1;

  void SetUp() override {
    FlatViewTest::SetUp();
    camera->GetTransform().SetLocalEulerAngles({32, 45, 0});
    camera->GetTransform().SetLocalPosition(camera->GetTransform().Rotation() *
                                            glm::vec3(0, 0, -10));
    // A lit 3 x 2 x 3 block of cubes with edge lines and a thin tile on each, as ground blocks
    // are made; the tiles of the lower cubes lie inside the cubes above.
    for (int x = -1; x <= 1; ++x) {
      for (int y = -1; y <= 0; ++y) {
        for (int z = -1; z <= 1; ++z) {
          const glm::vec3 at(x, y, z);
          MeshRenderer& cube = Lit(at, glm::vec3(1), {0.9f, 0.85f, 0.7f, 1});
          cube.GetMaterial().SetFloat(Material::FLOAT_EDGE, 0.04f);
          cubes.push_back(&cube);
          Lit(at + glm::vec3(0, 0.5f, 0), {0.76f, 0.012f, 0.76f}, {0.6f, 0.8f, 0.7f, 1});
        }
      }
    }
  }

  MeshRenderer& Lit(glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
    MeshRenderer& r = Flat(position, scale, color);
    r.GetMaterial().SetFloat(Material::FLOAT_UNLIT, 0.0f);
    return r;
  }
  MeshRenderer& Cube(int x, int y, int z) { return *cubes[((x + 1) * 2 + (y + 1)) * 3 + (z + 1)]; }

  // The frames until what stands is in the still mesh; the last one's picture.
  Image Settled() {
    DrawFrames(SETTLE_FRAMES);
    EXPECT_GT(stillDraws, 0) << "nothing was drawn from the still mesh";
    return gl->Renderer().Capture();
  }
  Image Fresh() {
    GlRenderer fresh(gl->GetPlatform());
    EXPECT_TRUE(fresh.Init());
    fresh.Draw();
    EXPECT_EQ(fresh.LastStillDrawCount(), 0);
    return fresh.Capture();
  }
  // Pixel for pixel, but for a stray one or two on a silhouette: llvmpipe was seen to put one
  // sample of a cube's edge apart when the same triangles come from another draw (after a cube
  // moved onto the block). A face left out that shows, or one kept wrongly, differs in many.
  static void ExpectSame(const Image& got, const Image& want) {
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    constexpr size_t STRAY_PIXELS = 2;
    size_t differ = 0, first = got.rgba.size();
    for (size_t i = 0; i < got.rgba.size(); i += 4) {
      if (std::equal(&got.rgba[i], &got.rgba[i] + 3, &want.rgba[i])) continue;
      ++differ;
      first = std::min(first, i);
    }
    EXPECT_LE(differ, STRAY_PIXELS)
        << "first at pixel " << first / 4 % static_cast<size_t>(got.width) << ","
        << first / 4 / static_cast<size_t>(got.width);
  }

  // Changes made one after the other, each from a settled block: the picture must be right in
  // the frame of the change and once it has settled again.
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  template <size_t N>
  void ExpectEachShows(const Case (&cases)[N]) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      Settled();
      c.change();
      gl->Renderer().Draw();
      const Image changed = gl->Renderer().Capture();
      ExpectSame(changed, Fresh());
      const Image settled = Settled();
      ExpectSame(settled, Fresh());
    }
  }

  std::vector<MeshRenderer*> cubes;
};

TEST_F(GlStillTest, TheStillMeshDrawsWhatInstancedBatchesDraw) {
  const Image settled = Settled();
  ExpectSame(settled, Fresh());
}

TEST_F(GlStillTest, AChangeShowsInTheFrameItHappensAndOnceSettledAgain) {
  const Case cases[] = {
      {.what = "a front cube fades to see-through, showing the faces beside it",
       .change =
           [this] {
             Cube(0, 0, -1).GetMaterial().SetColor({1, 1, 1, 0.4f});
           }},
      {.what = "a cube moves off the block, leaving a hole",
       .change =
           [this] {
             Cube(1, 0, 1).GetTransform().SetLocalPosition({1, 1, 1});
           }},
      {.what = "a buried cube is turned off",
       .change = [this] { Cube(0, -1, 0).SetEnabled(false); }},
      {.what = "a top cube is turned off, uncovering the one below",
       .change = [this] { Cube(-1, 0, 0).Object().SetActive(false); }},
      {.what = "the edge lines change colour",
       .change =
           [this] {
             Cube(0, 0, 0).GetMaterial().SetColor(Material::COLOR_EDGE, {1, 0, 0, 1});
           }},
      // The still mesh keeps each object's shading in a table of its own: every value of it
      // must reach the object it belongs to.
      {.what = "a cube takes another colour",
       .change =
           [this] {
             Cube(1, 0, 0).GetMaterial().SetColor({0.3f, 0.5f, 0.9f, 1});
           }},
      {.what = "a cube glows",
       .change =
           [this] {
             Cube(0, 0, 1).GetMaterial().SetColor(Material::COLOR_EMISSION, {0.3f, 0.1f, 0, 1});
           }},
      {.what = "a cube gets a strong rim of its own",
       .change = [this] { Cube(-1, 0, 1).GetMaterial().SetFloat(Material::FLOAT_RIM, 0.9f); }},
      {.what = "a cube's edge lines widen",
       .change = [this] { Cube(1, -1, 1).GetMaterial().SetFloat(Material::FLOAT_EDGE, 0.15f); }},
      {.what = "a cube is drawn unlit",
       .change = [this] { Cube(-1, -1, 1).GetMaterial().SetFloat(Material::FLOAT_UNLIT, 1.0f); }},
      {.what = "the view turns",
       .change =
           [this] {
             Transform& c = camera->GetTransform();
             c.SetLocalEulerAngles({50, 200, 0});
             c.SetLocalPosition(c.Rotation() * glm::vec3(0, 0, -10));
           }},
  };
  ExpectEachShows(cases);
}

TEST_F(GlStillTest, AStretchedOrTurnedCubeStandsInTheStillMeshAsItIsDrawnInstanced) {
  // The still mesh's vertices carry their pose: positions, normals and the scale the edge
  // lines are measured in must come out as the instanced draw works them out. (Seen from the
  // turned view, such cubes' silhouettes show more of the stray pixels named above.)
  const Case cases[] = {
      {.what = "a cube stretches, its edge lines staying as thin",
       .change =
           [this] {
             Cube(-1, 0, -1).GetTransform().SetLocalScale({1, 1.6f, 0.7f});
           }},
      {.what = "a cube turns, its faces with it",
       .change =
           [this] {
             Cube(1, 0, -1).GetTransform().SetLocalEulerAngles({0, 25, 10});
           }},
  };
  ExpectEachShows(cases);
}

TEST_F(GlStillTest, ChangesInSuccessiveFramesEachShowAtOnce) {
  // The still mesh is made again at most every few frames; meanwhile everything is batched.
  Settled();
  const std::vector<std::function<void()>> changes = {
      [this] {
        Cube(1, 0, 1).GetTransform().SetLocalPosition({1, 1, 1});
      },
      [this] {
        Cube(-1, 0, -1).GetTransform().SetLocalPosition({-1, 1, -1});
      },
      [this] {
        Cube(0, 0, -1).GetMaterial().SetColor({1, 1, 1, 0.4f});
      },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i]();
    gl->Renderer().Draw();
    const Image changed = gl->Renderer().Capture();
    ExpectSame(changed, Fresh());
  }
}

TEST_F(GlStillTest, OnlyTrianglesThatCanShowAreKept) {
  MeshBatcher batcher;
  for (uint64_t i = 0; i <= MeshBatcher::STILL_AFTER_FRAMES; ++i) {
    batcher.Gather(camera->ViewMatrix(), camera->ProjectionMatrix(1.0f), camera->nearClip, 0.0f);
  }
  ASSERT_TRUE(batcher.StillShown());
  // The block's outside (9 faces on top and below, 6 on each side) and the top tiles without
  // their undersides (5 faces each); the faces between cubes and the tiles inside are gone.
  const size_t faces = 9 + 9 + 4 * 6 + 9 * 5;
  EXPECT_EQ(batcher.StillMesh().indices.size(), faces * 6);
  EXPECT_TRUE(batcher.Opaque().empty());
  // The cubes are shaded alike, and so are the tiles: one entry of the table each.
  EXPECT_EQ(batcher.StillMesh().looks.size(), 2u);
}

TEST_F(GlStillTest, ObjectsShadedEachTheirOwnWayKeepTheirShading) {
  // More shadings than a row of the still mesh's table holds, so entries on later rows are
  // read too: a small tile of its own colour and glow over each cell of a grid above the block.
  constexpr int GRID = 18;
  for (int i = 0; i < GRID * GRID; ++i) {
    const float u = static_cast<float>(i % GRID) / (GRID - 1);
    const float v = static_cast<float>(i / GRID) / (GRID - 1);
    MeshRenderer& tile =
        Lit({(u - 0.5f) * 3.4f, 1.5f, (v - 0.5f) * 3.4f}, glm::vec3(0.17f), {u, v, 1.0f - u, 1});
    tile.GetMaterial().SetColor(Material::COLOR_EMISSION, {0, 0, v * 0.3f, 1});
  }
  const Image settled = Settled();
  ExpectSame(settled, Fresh());
}

TEST_F(GlStillTest, FacesSeenFromBehindAreNotDrawnAndTheOthersAre) {
  // From above, along the diagonal: three faces of every cube face the camera.
  Settled();
  EXPECT_EQ(stillDraws, 3);
  // Looking straight down: only upward faces can show, but side faces are seen edge on and
  // are left to face culling.
  Transform& c = camera->GetTransform();
  c.SetLocalEulerAngles({90, 0, 0});
  c.SetLocalPosition(c.Rotation() * glm::vec3(0, 0, -10));
  const Image settled = Settled();
  EXPECT_EQ(stillDraws, 5);
  ExpectSame(settled, Fresh());
}

TEST_F(GlStillTest, NearPlaneCuttingTheCellsDrawsEveryObjectInBatches) {
  // The cut would show the inside of the block, where faces were left out.
  camera->nearClip = 10.0f;
  gl->Renderer().Draw();
  DrawFrames(SETTLE_FRAMES);
  EXPECT_EQ(stillDraws, 0);
  const Image cut = gl->Renderer().Capture();
  ExpectSame(cut, Fresh());
}

}  // namespace
}  // namespace tw
