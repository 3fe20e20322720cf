/*
 * Draws small scenes of flat-coloured boxes and checks two things together: how many draw calls
 * the frame took and which colours came out at chosen world points. The count shows that objects
 * were batched, and the pixels show that batching did not mix up their poses, materials or blend
 * order. Draws() tells of the latest frame only, so it is read before the next Draw(). The view is
 * 4 units over 160 pixels, so a unit is 40 pixels wide.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/flat_view_fixture.h"

namespace tw {
namespace {

// Meshes drawn in instanced batches still show every object with its own pose and material.
class GlBatchingTest : public test::FlatViewTest {
 protected:
  MeshRenderer& Box(glm::vec3 position, glm::vec4 color, float size = 0.5f,
                    std::shared_ptr<const Mesh> mesh = Mesh::Cube()) {
    return Flat(position, glm::vec3(size), color, std::move(mesh));
  }
  int Draws() const { return gl->Renderer().LastDrawCount(); }
  // One 8-bit channel of `over` blended with `alpha` onto `under`, as the blend unit does it.
  static int Blend(int over, float alpha, int under) {
    // For 255 at alpha 0.25 over 0 this gives 63.75, rounded to 64.
    return static_cast<int>(std::lround(over * alpha + under * (1.0f - alpha)));
  }
  static void ExpectNear(glm::ivec3 got, glm::ivec3 want) {
    // Two levels of slack cover rounding that differs between the GPU and the sums done here.
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
  }
};

TEST_F(GlBatchingTest, CubesOfManyMaterialsAreOneDrawEachShowingItsOwnMaterial) {
  Box({-1.2f, 0, 0}, {1, 0, 0, 1});
  MeshRenderer& glowing = Box({0, 0, 0}, {0, 0.25f, 0, 1});
  glowing.GetMaterial().SetColor(Material::COLOR_EMISSION, {0, 0.5f, 0, 1});
  MeshRenderer& lined = Box({1.2f, 0, 0}, {0, 0, 1, 1}, 1.0f);
  lined.GetMaterial().SetFloat(Material::FLOAT_EDGE, 0.1f);
  lined.GetMaterial().SetColor(Material::COLOR_EDGE, {1, 1, 1, 1});
  // A grid of small cubes below: more objects, not more draws.
  for (int i = 0; i < 40; ++i) {
    // The step of 0.09 leaves a gap between cubes of 0.08, and the row runs from x = -1.8 to 1.71,
    // inside the view.
    Box({-1.8f + 0.09f * static_cast<float>(i), -1.5f, 0}, {1, 1, 0, 1}, 0.08f);
  }
  const Image image = Draw();
  EXPECT_EQ(Draws(), 1);
  EXPECT_EQ(At(image, {-1.2f, 0, -0.3f}), glm::ivec3(255, 0, 0));
  // Colour and emission add up: 0.25 + 0.5 = 0.75 of 255, about 191.
  ExpectNear(At(image, {0, 0, -0.3f}), {0, 191, 0});
  EXPECT_EQ(At(image, {1.2f, 0, -0.6f}), glm::ivec3(0, 0, 255));
  // Only the cube with an edge width has lines, and they are its own colour.
  EXPECT_EQ(At(image, {1.68f, 0, -0.6f}), glm::ivec3(255, 255, 255));
  // This cube ends at x = -0.95, so the point lies 0.03 from its side. If the edge width of 0.1
  // leaked over from the lined cube, a line would show here.
  EXPECT_EQ(At(image, {-0.98f, 0, -0.3f}), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(image, {-1.8f + 0.09f * 20, -1.5f, -0.1f}), glm::ivec3(255, 255, 0));
}

TEST_F(GlBatchingTest, ARendererTurnedOffBetweenOthersLeavesOnlyItsOwnGap) {
  struct Case {
    const char* how;
    void (*off)(MeshRenderer&);
    void (*on)(MeshRenderer&);
  };
  const Case cases[] = {
      {.how = "renderer disabled",
       .off = [](MeshRenderer& r) { r.SetEnabled(false); },
       .on = [](MeshRenderer& r) { r.SetEnabled(true); }},
      {.how = "object deactivated",
       .off = [](MeshRenderer& r) { r.Object().SetActive(false); },
       .on = [](MeshRenderer& r) { r.Object().SetActive(true); }},
      {.how = "made fully see-through",
       .off =
           [](MeshRenderer& r) {
             // With alpha 0 the cube must be left out altogether: sent as a see-through object it
             // would add a second draw and fail the count.
             r.GetMaterial().SetColor({0, 1, 0, 0});
           },
       .on =
           [](MeshRenderer& r) {
             r.GetMaterial().SetColor({0, 1, 0, 1});
           }},
  };
  // A row of three cubes per case, all in one frame; the middle one of each row goes.
  std::vector<MeshRenderer*> middles;
  // Each row belongs to the entry of cases with the same index, so a new case needs another row in
  // this loop and the ones below.
  for (int row = 0; row < 3; ++row) {
    const float y = 1.2f - 1.2f * static_cast<float>(row);
    Box({-1.2f, y, 0}, {1, 0, 0, 1});
    middles.push_back(&Box({0, y, 0}, {0, 1, 0, 1}));
    Box({1.2f, y, 0}, {0, 0, 1, 1});
  }
  for (int row = 0; row < 3; ++row) cases[row].off(*middles[row]);
  for (bool on : {false, true}) {
    const Image image = Draw();
    EXPECT_EQ(Draws(), 1);
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(std::string(cases[row].how) + (on ? ", then back on" : ""));
      const float y = 1.2f - 1.2f * static_cast<float>(row);
      EXPECT_EQ(At(image, {-1.2f, y, 0}), glm::ivec3(255, 0, 0));
      EXPECT_EQ(At(image, {0, y, 0}), on ? glm::ivec3(0, 255, 0) : glm::ivec3(0, 0, 0));
      EXPECT_EQ(At(image, {1.2f, y, 0}), glm::ivec3(0, 0, 255));
    }
    // Runs after the checks, so the first pass sees the gaps and the second sees all nine cubes
    // again, still in one draw.
    for (int row = 0; row < 3; ++row) cases[row].on(*middles[row]);
  }
}

TEST_F(GlBatchingTest, PosesAndColoursAreReadAfreshEachFrame) {
  MeshRenderer& cube = Box({-1, 0, 0}, {1, 0, 0, 1});
  EXPECT_EQ(At(Draw(), {-1, 0, 0}), glm::ivec3(255, 0, 0));
  cube.GetTransform().SetLocalPosition({1, 0, 0});
  cube.GetMaterial().SetColor({0, 1, 0, 1});
  const Image image = Draw();
  // Black at the old place shows that no earlier pose was drawn again.
  EXPECT_EQ(At(image, {-1, 0, 0}), glm::ivec3(0, 0, 0));
  EXPECT_EQ(At(image, {1, 0, 0}), glm::ivec3(0, 255, 0));
}

TEST_F(GlBatchingTest, SeeThroughCubesEachBlendWithTheirOwnAlpha) {
  const float alphas[] = {0.25f, 0.5f, 0.75f};
  // The cubes stand apart, so their blend order cannot affect the result, and sharing a mesh they
  // fit in one draw. The greys expected are 64, 128 and 191.
  for (int i = 0; i < 3; ++i) Box({-1.2f + 1.2f * i, 0, 0}, {1, 1, 1, alphas[i]});
  const Image image = Draw();
  EXPECT_EQ(Draws(), 1);
  for (int i = 0; i < 3; ++i) {
    const int want = Blend(255, alphas[i], 0);
    ExpectNear(At(image, {-1.2f + 1.2f * i, 0, 0}), {want, want, want});
  }
}

TEST_F(GlBatchingTest, SeeThroughObjectsBlendFarthestFirstAcrossMeshes) {
  // Made nearest first, and the middle one is another mesh: a batch per mesh would draw the
  // two cubes together and blend them in the wrong order.
  Box({0, 0, -1}, {0, 0, 1, 0.5f});
  Box({0, 0, 0}, {0, 1, 0, 0.5f}, 0.8f, Mesh::Sphere());
  Box({0, 0, 1}, {1, 0, 0, 0.5f});
  const Image image = Draw();
  EXPECT_EQ(Draws(), 3);
  // Follows the centre pixel from the far cube to the near one: red gives (128, 0, 0), green over
  // it (64, 128, 0), and blue last (32, 64, 128). Any other order ends in a different colour.
  const int red = Blend(255, 0.5f, 0);
  const glm::ivec3 afterGreen(Blend(0, 0.5f, red), Blend(255, 0.5f, 0), 0);
  const glm::ivec3 afterBlue(Blend(0, 0.5f, afterGreen.r), Blend(0, 0.5f, afterGreen.g),
                             Blend(255, 0.5f, 0));
  ExpectNear(At(image, {0, 0, 0}), afterBlue);
}

TEST_F(GlBatchingTest, MirroredAndPlainCubesInOneFrameBothShowTheirOutsides) {
  camera->GetTransform().SetLocalEulerAngles({32, 45, 0});
  // Set after the angles because it uses the new rotation: the camera backs off 10 units along its
  // own view and so still faces the origin.
  camera->GetTransform().SetLocalPosition(camera->GetTransform().Rotation() * glm::vec3(0, 0, -10));
  MeshRenderer& plain = Box({-0.8f, 0, 0.8f}, {0.8f, 0.8f, 0.8f, 1}, 1.0f);
  MeshRenderer& mirrored = Box({0.8f, 0, -0.8f}, {0.8f, 0.8f, 0.8f, 1}, 1.0f);
  for (MeshRenderer* r : {&plain, &mirrored}) r->GetMaterial().SetFloat(Material::FLOAT_UNLIT, 0);
  // A negative scale on one axis reverses the winding of the triangles. Drawn with the same
  // front-face rule as the plain cube, its outside would count as the back, which is why two draws
  // are expected.
  mirrored.GetTransform().SetLocalScale({-1, 1, 1});
  const Image image = Draw();
  EXPECT_EQ(Draws(), 2);
  const glm::ivec3 plainTop = At(image, {-0.8f, 0.5f, 0.8f});
  // Guards the comparison below, which two missing tops would also pass, both being black.
  EXPECT_GT(plainTop.r, 100);
  ExpectNear(At(image, {0.8f, 0.5f, -0.8f}), plainTop);
}

TEST_F(GlBatchingTest, ACubeInsideOthersShowsOnceANeighbourInFrontTurnsSeeThrough) {
  // Cubes on whole cells enclose the middle one, so it need not be drawn while they are solid.
  MeshRenderer* front = nullptr;
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      for (int z = -1; z <= 1; ++z) {
        const bool middle = x == 0 && y == 0 && z == 0;
        MeshRenderer& r =
            Box(glm::vec3(x, y, z), middle ? glm::vec4(1, 0, 0, 1) : glm::vec4(0.5f, 0.5f, 0.5f, 1),
                1.0f);
        // The camera looks along +z, so the cube at z = -1 is the one covering the middle cube on
        // screen.
        if (x == 0 && y == 0 && z == -1) front = &r;
      }
    }
  }
  ExpectNear(At(Draw(), {0, 0, 0}), {128, 128, 128});
  front->GetMaterial().SetColor({1, 1, 1, 0.5f});
  // Half white over the red cube gives (255, 128, 128). Were the middle cube still left out, the
  // grey one behind it would show through and all three channels would be near 191.
  ExpectNear(At(Draw(), {0, 0, 0}), {255, Blend(255, 0.5f, 0), Blend(255, 0.5f, 0)});
}

}  // namespace
}  // namespace tw
